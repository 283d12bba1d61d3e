// Turns one of the emulator's ES module files into a classic script, which a
// page opened from file:// may load (module scripts it may not): the module
// runs in a function of its own, and what it exports becomes a global of the
// same name.  The file is a single bundle: no import, one export statement
// at its end; anything else stops the build.
//
//   node classic_script.js INPUT.mjs OUTPUT.js
'use strict';

const fs = require('node:fs');

const [input, output] = process.argv.slice(2);
let text = fs.readFileSync(input, 'utf8');
text = text.replace(/\n\/\/# sourceMappingURL=\S+\s*$/, '\n');

const exportAtEnd = /export\s*\{([^}]*)\};?\s*$/;
const match = text.match(exportAtEnd);
if (!match) throw new Error(`${input}: no export statement at its end`);
const body = text.slice(0, match.index);
if (/(^|[;}\n])\s*(import\s*[{*\w"']|export\s)/.test(body) || /\bimport\.meta\b/.test(body))
  throw new Error(`${input}: imports or exports other than the last statement`);

const globals = match[1].split(',').map((part) => {
  const names = part.trim().split(/\s+as\s+/);
  return {local: names[0], exported: names[names.length - 1]};
});
const assignments = globals.map((g) => `globalThis.${g.exported}=${g.local};`).join('');
fs.writeFileSync(output, `(function(){"use strict";\n${body}\n${assignments}}).call(undefined);\n`);
