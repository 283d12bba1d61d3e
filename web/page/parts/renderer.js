// The emulator's renderer.
//
// The first screens (the titles and the prompts have no frame) are drawn
// by the emulator's DOM renderer, at no cost to the page's start.  The
// WebGL renderer, which draws box-drawing glyphs to fill their cells so
// that frame lines join, comes with the first key: its script and its
// glyph atlas are the page's heaviest work.  Where there is no WebGL the
// DOM renderer stays.
let rendererAwake = false;
// The cursor blinks from the first key on, unless the user asked for
// less motion.
const stillMotion = matchMedia('(prefers-reduced-motion: reduce)');
const setBlink = () => {
  term.options.cursorBlink = rendererAwake && !stillMotion.matches;
};
stillMotion.addEventListener('change', setBlink);
function wakeRenderer() {
  if (rendererAwake) return;
  rendererAwake = true;
  setBlink();
  const script = document.createElement('script');
  script.src = 'addon-webgl.js';
  script.onload = () => {
    try {
      const webgl = new WebglAddon();
      webgl.onContextLoss(() => webgl.dispose());
      term.loadAddon(webgl);
    } catch (error) {
      console.warn('WebGL renderer unavailable, using the DOM renderer:', error);
    }
  };
  document.head.append(script);
}
