// Lays out the program's icon at every size the committed ICNS and ICO files hold, as the
// hicolor theme wants it: <size>x<size>/apps/<name>.png. The ICNS entries are PNG already;
// the small ICO entries are 32-bit bitmaps and are written out as PNG. Sizes past the theme's
// largest directory go into its double-scale twin (1024 px -> 512x512@2).
// Usage: node hicolor_icons.mjs <icon.icns> <icon.ico> <output dir> <icon name>
import { mkdirSync, readFileSync, rmSync, writeFileSync } from 'node:fs';
import { join } from 'node:path';
import { deflateSync } from 'node:zlib';

const LARGEST_THEME_SIZE = 512;
const PNG_SIGNATURE = Buffer.from([0x89, 0x50, 0x4e, 0x47, 0x0d, 0x0a, 0x1a, 0x0a]);

function fail(message) {
  console.error(`hicolor_icons: ${message}`);
  process.exit(1);
}

const pngSize = (png) => [png.readUInt32BE(16), png.readUInt32BE(20)];
const isPng = (data) => data.subarray(0, 8).equals(PNG_SIGNATURE);

function icnsImages(file) {
  const data = readFileSync(file);
  if (data.toString('latin1', 0, 4) !== 'icns') fail(`${file} is not an ICNS file`);
  const images = [];
  for (let offset = 8; offset + 8 <= data.length; ) {
    const length = data.readUInt32BE(offset + 4);
    if (length < 8 || offset + length > data.length) fail(`${file}: damaged entry at ${offset}`);
    const body = data.subarray(offset + 8, offset + length);
    if (isPng(body)) images.push(body);
    offset += length;
  }
  return images;
}

const CRC_TABLE = Array.from({ length: 256 }, (_, n) => {
  let c = n;
  for (let k = 0; k < 8; k++) c = c & 1 ? 0xedb88320 ^ (c >>> 1) : c >>> 1;
  return c >>> 0;
});

function crc32(bytes) {
  let c = 0xffffffff;
  for (const byte of bytes) c = CRC_TABLE[(c ^ byte) & 0xff] ^ (c >>> 8);
  return (c ^ 0xffffffff) >>> 0;
}

function chunk(type, body) {
  const typed = Buffer.concat([Buffer.from(type, 'latin1'), body]);
  const length = Buffer.alloc(4);
  length.writeUInt32BE(body.length);
  const crc = Buffer.alloc(4);
  crc.writeUInt32BE(crc32(typed));
  return Buffer.concat([length, typed, crc]);
}

// RGBA rows, top first, into an 8-bit RGBA PNG with no row filter.
function encodePng(width, height, rgba) {
  const header = Buffer.alloc(13);
  header.writeUInt32BE(width, 0);
  header.writeUInt32BE(height, 4);
  header.set([8, 6, 0, 0, 0], 8);
  const stride = width * 4;
  const raw = Buffer.alloc((stride + 1) * height);
  for (let y = 0; y < height; y++) rgba.copy(raw, y * (stride + 1) + 1, y * stride, (y + 1) * stride);
  return Buffer.concat([
    PNG_SIGNATURE,
    chunk('IHDR', header),
    chunk('IDAT', deflateSync(raw, { level: 9 })),
    chunk('IEND', Buffer.alloc(0)),
  ]);
}

// A 32-bit ICO bitmap: BGRA rows bottom first, then a 1-bit mask that 32-bit alpha makes moot.
function bitmapToPng(file, bitmap) {
  const headerSize = bitmap.readUInt32LE(0);
  const width = bitmap.readInt32LE(4);
  const height = bitmap.readInt32LE(8) / 2;
  const bits = bitmap.readUInt16LE(14);
  const compression = bitmap.readUInt32LE(16);
  if (bits !== 32 || compression !== 0) fail(`${file}: only uncompressed 32-bit bitmaps are read`);
  const stride = width * 4;
  if (bitmap.length < headerSize + stride * height) fail(`${file}: bitmap shorter than its size`);
  const rgba = Buffer.alloc(stride * height);
  for (let y = 0; y < height; y++) {
    const source = headerSize + (height - 1 - y) * stride;
    for (let x = 0; x < width; x++) {
      const from = source + x * 4;
      const to = y * stride + x * 4;
      rgba[to] = bitmap[from + 2];
      rgba[to + 1] = bitmap[from + 1];
      rgba[to + 2] = bitmap[from];
      rgba[to + 3] = bitmap[from + 3];
    }
  }
  return encodePng(width, height, rgba);
}

function icoImages(file) {
  const data = readFileSync(file);
  if (data.readUInt16LE(0) !== 0 || data.readUInt16LE(2) !== 1) fail(`${file} is not an ICO file`);
  const images = [];
  for (let i = 0; i < data.readUInt16LE(4); i++) {
    const entry = 6 + i * 16;
    const length = data.readUInt32LE(entry + 8);
    const offset = data.readUInt32LE(entry + 12);
    if (offset + length > data.length) fail(`${file}: damaged entry ${i}`);
    const body = data.subarray(offset, offset + length);
    images.push(isPng(body) ? body : bitmapToPng(file, body));
  }
  return images;
}

const [icns, ico, outDir, name] = process.argv.slice(2);
if (!name) fail('usage: hicolor_icons.mjs <icon.icns> <icon.ico> <output dir> <icon name>');

// The ICNS entries come first: where both files hold a size, its PNG is taken as it is.
const bySize = new Map();
for (const png of [...icnsImages(icns), ...icoImages(ico)]) {
  const [width, height] = pngSize(png);
  if (width !== height) fail(`a ${width}x${height} icon is not square`);
  if (!bySize.has(width)) bySize.set(width, png);
}

rmSync(outDir, { recursive: true, force: true });
for (const [size, png] of bySize) {
  let directory = `${size}x${size}`;
  if (size === LARGEST_THEME_SIZE * 2) directory = `${LARGEST_THEME_SIZE}x${LARGEST_THEME_SIZE}@2`;
  else if (size > LARGEST_THEME_SIZE) fail(`no hicolor directory fits a ${size} px icon`);
  mkdirSync(join(outDir, directory, 'apps'), { recursive: true });
  writeFileSync(join(outDir, directory, 'apps', `${name}.png`), png);
}
