// The browser's zoom, as far as the page can read it.
//
// Chromium gives the window's outer size in screen pixels and its inner
// size in CSS pixels: their ratio is the zoom.  Firefox gives both in CSS
// pixels, and its pixel ratio is the zoom times the display's own scale,
// with nothing to tell the two apart.  Its toolbars do, between two
// openings: a display's scale enlarges them with the page and the zoom
// does not, so that in CSS pixels they shrink by as much as the pixel
// ratio grew.  The page remembers the pixel ratio and the toolbars'
// height of its last opening at 100%; an opening whose pixel ratio has
// grown by a factor and whose toolbars have shrunk by the same is zoomed
// by it.  A first opening already zoomed reads as 100%, and a zoom
// since the page opened shows as the pixel ratio grown alone.

// Below this height there are no toolbars to go by (fullscreen, a kiosk).
const LEAST_TOOLBARS_PX = 24;
// How far the toolbars may be from shrinking exactly as the ratio grew.
const TOOLBARS_TOLERANCE = 0.15;
// Below this a ratio is the window's border, or a rounding.
const LEAST_ZOOM = 1.05;

// The view's measures that the zoom is read from.
function viewOf(view) {
  return {
    ratio: view.devicePixelRatio,
    width: view.innerWidth * view.devicePixelRatio,
    outer: Math.min(view.outerWidth / view.innerWidth, view.outerHeight / view.innerHeight),
    toolbars: view.outerHeight - view.innerHeight,
  };
}

// The zoom an opening `opened` (viewOf) is at, by the window or by
// `unzoomed` (the remembered opening at 100%, or null), and the opening
// to remember in its place: `opened` where it reads as 100% by both
// and has toolbars, else null (the remembered one stays).
function zoomAtOpening(opened, unzoomed) {
  const byWindow = windowZoom(opened);
  if (unzoomed && unzoomed.toolbars >= LEAST_TOOLBARS_PX) {
    const grown = opened.ratio / unzoomed.ratio;
    const shrunk = unzoomed.toolbars / opened.toolbars;
    if (grown >= LEAST_ZOOM && Math.abs(shrunk / grown - 1) < TOOLBARS_TOLERANCE) {
      return {zoom: Math.max(byWindow, grown), remember: null};
    }
  }
  const unzoomedNow = byWindow === 1 && opened.toolbars >= LEAST_TOOLBARS_PX;
  return {zoom: byWindow, remember: unzoomedNow ? {ratio: opened.ratio, toolbars: opened.toolbars} : null};
}

// The zoom that the window's outer size over its inner size shows: below
// LEAST_ZOOM that is the window's border; above the pixel ratio (the
// zoom times the display's own scale) it is no zoom but a view smaller
// than its window, as beside the developer tools.
function windowZoom(now) {
  return now.outer >= LEAST_ZOOM && now.outer <= now.ratio + 0.01 ? now.outer : 1;
}

// The zoom `now` (viewOf) is at, for a page opened at `opened` (viewOf)
// with the zoom `openedZoom`: by the window, or as a pixel ratio grown
// since the opening by as much as the window shrank in CSS pixels, its
// width on the display the same (a move to another display changes the
// ratio alone).  Never below 1.
function zoomNow(now, opened, openedZoom) {
  const sameWidth = Math.abs(now.width / opened.width - 1) < 0.05;
  const sinceOpened = sameWidth ? now.ratio / opened.ratio : 1;
  return Math.max(windowZoom(now), openedZoom * sinceOpened, 1);
}

// The remembered opening at 100%, kept by the browser for the page's
// address; none where the browser keeps nothing for it, or what it kept
// is not one.
const UNZOOMED_KEY = 'square.unzoomed';
function recallUnzoomed() {
  try {
    const kept = JSON.parse(localStorage.getItem(UNZOOMED_KEY));
    const measure = (value) => typeof value === 'number' && Number.isFinite(value) && value > 0;
    return kept && measure(kept.ratio) && measure(kept.toolbars) ? {ratio: kept.ratio, toolbars: kept.toolbars} : null;
  } catch {
    return null;
  }
}
function keepUnzoomed(opening) {
  try {
    localStorage.setItem(UNZOOMED_KEY, JSON.stringify(opening));
  } catch {
    // a browser that keeps nothing for the page: every opening reads as
    // a first one
  }
}
