// Joins the page's parts into one classic script: node join_scripts.js
// OUT PART...  The parts share one scope, a function run at once in strict
// mode, in the order given; a page from file:// loads no modules, and one
// script costs one request.
'use strict';

const fs = require('node:fs');
const path = require('node:path');

const [out, ...parts] = process.argv.slice(2);
if (!out || parts.length === 0) {
  console.error('usage: node join_scripts.js OUT PART...');
  process.exit(2);
}
const body = parts.map((part) => `// ---- ${path.basename(part)} ----\n${fs.readFileSync(part, 'utf8')}`).join('\n');
fs.writeFileSync(out, `'use strict';\n\n(() => {\n${body}})();\n`);
