import assert from 'node:assert/strict';
import { test } from 'node:test';
import zlib from 'node:zlib';

import { decodePng } from './png.mjs';

function chunk(type, body) {
  const out = Buffer.alloc(12 + body.length);
  out.writeUInt32BE(body.length, 0);
  out.write(type, 4, 'latin1');
  body.copy(out, 8);
  return out;  // the decoder does not check the CRC, so it is left 0
}

// A PNG of `channels` 8-bit channels whose row y is filtered with filters[y % filters.length].
function encodePng(width, height, channels, pixel, filters) {
  const colourType = { 1: 0, 2: 4, 3: 2, 4: 6 }[channels];
  const stride = width * channels;
  const plain = Buffer.alloc(height * stride);
  for (let y = 0; y < height; ++y)
    for (let x = 0; x < width; ++x) pixel(x, y).slice(0, channels).forEach((v, c) => (plain[y * stride + x * channels + c] = v));
  const raw = Buffer.alloc(height * (stride + 1));
  const paeth = (a, b, c) => {
    const p = a + b - c;
    const [pa, pb, pc] = [Math.abs(p - a), Math.abs(p - b), Math.abs(p - c)];
    return pa <= pb && pa <= pc ? a : pb <= pc ? b : c;
  };
  for (let y = 0; y < height; ++y) {
    const filter = filters[y % filters.length];
    raw[y * (stride + 1)] = filter;
    for (let i = 0; i < stride; ++i) {
      const v = plain[y * stride + i];
      const left = i >= channels ? plain[y * stride + i - channels] : 0;
      const up = y > 0 ? plain[(y - 1) * stride + i] : 0;
      const upLeft = y > 0 && i >= channels ? plain[(y - 1) * stride + i - channels] : 0;
      const predicted = [0, left, up, (left + up) >> 1, paeth(left, up, upLeft)][filter];
      raw[y * (stride + 1) + 1 + i] = (v - predicted) & 0xff;
    }
  }
  const header = Buffer.alloc(13);
  header.writeUInt32BE(width, 0);
  header.writeUInt32BE(height, 4);
  header[8] = 8;
  header[9] = colourType;
  const packed = zlib.deflateSync(raw);
  return Buffer.concat([
    Buffer.from([0x89, 0x50, 0x4e, 0x47, 0x0d, 0x0a, 0x1a, 0x0a]),
    chunk('IHDR', header),
    chunk('IDAT', packed.subarray(0, 7)),  // pixels may come in several chunks
    chunk('IDAT', packed.subarray(7)),
    chunk('IEND', Buffer.alloc(0)),
  ]);
}

const colour = (x, y) => [(x * 37 + y * 11) & 0xff, (x * 5 + 200) & 0xff, (y * 91) & 0xff, (x + y * 7) & 0xff];

test('reads every filter in every colour type to the same pixels', () => {
  const [width, height] = [7, 10];
  for (const channels of [1, 2, 3, 4]) {
    for (const filters of [[0], [1], [2], [3], [4], [4, 3, 2, 1, 0]]) {
      const image = decodePng(encodePng(width, height, channels, colour, filters));
      assert.equal(image.width, width);
      assert.equal(image.height, height);
      for (let y = 0; y < height; ++y)
        for (let x = 0; x < width; ++x) {
          const [r, g, b, a] = colour(x, y);
          const expected = { 1: [r, r, r, 255], 2: [r, r, r, g], 3: [r, g, b, 255], 4: [r, g, b, a] }[channels];
          const i = (y * width + x) * 4;
          assert.deepEqual([...image.rgba.subarray(i, i + 4)], expected, `${channels} channels, filters ${filters}, ${x},${y}`);
        }
    }
  }
});

test('refuses what is not a whole PNG', () => {
  const good = encodePng(4, 4, 3, colour, [1]);
  const cases = [
    [Buffer.from('GIF89a'), /not a PNG/],
    [good.subarray(0, 30), /cut short|without/],
    [Buffer.concat([good.subarray(0, 8), chunk('IEND', Buffer.alloc(0))]), /without a header/],
  ];
  for (const [bytes, error] of cases) assert.throws(() => decodePng(bytes), error);
});
