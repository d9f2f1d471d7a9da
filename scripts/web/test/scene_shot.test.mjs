import assert from 'node:assert/strict';
import { test } from 'node:test';

import { compareShots, findBall, findHole } from './scene_shot.mjs';

const Track = [50, 65, 103];
const Hole = [8, 6, 14];
const White = [245, 245, 245];

// A start screen in miniature: the track, a shadow along its right wall, the hole (an ellipse),
// the ball (a disc) below it, and white interface marks: a ring near the top and a bar of text.
function scene({ hole = [140, 180], ball = [100, 240], drawBall = true, drawHole = true, track = Track } = {}) {
  const width = 216;
  const height = 384;
  const rgba = new Uint8Array(width * height * 4);
  for (let y = 0; y < height; ++y)
    for (let x = 0; x < width; ++x) {
      let c = track;
      if (x > 185 && x < 192) c = Hole;
      if (drawHole && ((x - hole[0]) / 16) ** 2 + ((y - hole[1]) / 11) ** 2 <= 1) c = Hole;
      if (drawBall && (x - ball[0]) ** 2 + (y - ball[1]) ** 2 <= 11 ** 2) c = White;
      const ring = Math.hypot(x - 60, y - 30);
      if (ring <= 10 && ring >= 6) c = White;
      if (y >= 300 && y < 306 && x >= 40 && x < 170 && x % 4 !== 0) c = White;
      rgba.set([...c, 255], (y * width + x) * 4);
    }
  return { width, height, rgba };
}

test('finds the hole and the ball among shadows and interface marks', () => {
  const image = scene();
  const hole = findHole(image);
  const ball = findBall(image);
  assert.ok(hole && ball);
  assert.deepEqual([Math.round(hole.x), Math.round(hole.y)], [140, 180]);
  assert.deepEqual([Math.round(ball.x), Math.round(ball.y)], [100, 240]);
  assert.equal(findBall(scene({ drawBall: false })), null, 'a white ring is not a ball');
  assert.equal(findHole(scene({ drawHole: false })), null, 'a wall shadow is not a hole');
});

test('a shot passes where it shows what the reference does and fails naming what it does not', () => {
  const reference = scene();
  const black = { ...reference, rgba: new Uint8Array(reference.rgba.length) };
  const cases = [
    ['the same scene', scene(), []],
    ['the hole moved a little', scene({ hole: [143, 182] }), []],
    ['no ball', scene({ drawBall: false }), [/no ball is drawn/]],
    ['no hole', scene({ drawHole: false }), [/no hole is drawn/]],
    ['the hole elsewhere', scene({ hole: [60, 120] }), [/the hole is at 60,120/]],
    ['another track colour', scene({ track: [10, 44, 54] }), [/the track at/]],
    ['nothing drawn', black, [/no hole/, /no ball/, /the track at/]],
  ];
  for (const [what, shot, expected] of cases) {
    const failures = compareShots(shot, reference);
    assert.equal(failures.length, expected.length, `${what}: ${failures.join('; ')}`);
    expected.forEach((pattern, i) => assert.match(failures[i], pattern, what));
  }
  assert.match(compareShots({ width: 10, height: 10, rgba: new Uint8Array(400) }, reference)[0], /is 10x10/);
});
