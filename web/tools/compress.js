// Writes FILE.br and FILE.gz beside each file of a page folder, for static
// hosts that serve a compressed copy when the browser takes one.
//
//   node compress.js DIR STAMP
'use strict';

const fs = require('node:fs');
const path = require('node:path');
const zlib = require('node:zlib');

const [dir, stamp] = process.argv.slice(2);
for (const name of fs.readdirSync(dir)) {
  const file = path.join(dir, name);
  if (/\.(br|gz)$/.test(name) || !fs.statSync(file).isFile()) continue;
  const bytes = fs.readFileSync(file);
  fs.writeFileSync(file + '.br', zlib.brotliCompressSync(bytes, {params: {
    [zlib.constants.BROTLI_PARAM_QUALITY]: zlib.constants.BROTLI_MAX_QUALITY,
    [zlib.constants.BROTLI_PARAM_SIZE_HINT]: bytes.length,
  }}));
  fs.writeFileSync(file + '.gz', zlib.gzipSync(bytes, {level: 9}));
}
fs.writeFileSync(stamp, '');
