// The browser build in Debian's Chromium (headless, software WebGL), driven through the
// DevTools protocol: what a phone player does, what the page keeps, and seeded runs.
//   node --test tests/web/   (after ./web.sh; tests/web/run.sh does both)
import { after, before, describe, test } from 'node:test';
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import { cpSync, existsSync, mkdtempSync, readFileSync, rmSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join, resolve } from 'node:path';
import * as h from './harness.mjs';

let server;
let browser;

before(async () => {
  server = await h.startServer();
  browser = await h.launch();
});

after(async () => {
  if (browser) await browser.close();
  if (server) await server.stop();
});

/// A browser profile of its own (storage, worker, cache) for each test that keeps state.
async function freshContext() {
  return browser.createBrowserContext();
}

async function open(context, query = '', viewport = h.phone, options = {}) {
  const page = await h.openGame(context, server.url + query, viewport, options);
  return page;
}

/// The page a describe() group's tests share: opened before them in a browser context of
/// its own (query, viewport and beforeLoad as open() takes them), made ready by ready(page),
/// closed with its context after them. The tests read shared.page and shared.context.
function sharedPage(query, ready, { viewport = h.phone, beforeLoad } = {}) {
  const shared = {};
  before(async () => {
    shared.context = await freshContext();
    shared.page = await open(shared.context, query, viewport, { beforeLoad });
    await ready(shared.page);
  });
  after(async () => shared.context?.close());
  return shared;
}

/// A match on easy that has begun its play, with its events logged.
function matchPage(options = {}) {
  return sharedPage('?scene=game&difficulty=0&events&no-ads',
    (page) => waitForEvent(page, { event: 'state', name: 'play' }), options);
}

function assertNoErrors(page) {
  assert.deepEqual(page.spookballLog.errors, [], 'page errors');
  const failures = page.spookballLog.console.filter((l) => /abort|exception|RuntimeError/i.test(l));
  assert.deepEqual(failures, [], 'console shows a crash');
}

/// How many colours a PNG shows and the share of the commonest one, read by the page.
async function pictureStats(page, png) {
  return page.evaluate(async (base64) => {
    const image = new Image();
    image.src = 'data:image/png;base64,' + base64;
    await image.decode();
    const canvas = document.createElement('canvas');
    canvas.width = image.width;
    canvas.height = image.height;
    const context = canvas.getContext('2d');
    context.drawImage(image, 0, 0);
    const data = context.getImageData(0, 0, image.width, image.height).data;
    const counts = new Map();
    for (let i = 0; i < data.length; i += 4) {
      // Colours to 4 bits a channel, so smooth gradients count as a few.
      const key = ((data[i] >> 4) << 8) | ((data[i + 1] >> 4) << 4) | (data[i + 2] >> 4);
      counts.set(key, (counts.get(key) || 0) + 1);
    }
    const largest = Math.max(...counts.values());
    return { width: image.width, height: image.height, colours: counts.size,
      commonest: largest / (data.length / 4) };
  }, Buffer.from(png).toString('base64'));
}

/// maxShare: how much of the screen one colour may cover (a portrait arena on a landscape
/// screen leaves wide margins of the hall's colour).
async function assertPicture(page, what, maxShare = 0.6) {
  const stats = await pictureStats(page, await h.canvasShot(page));
  assert.ok(stats.colours >= 40 && stats.commonest < maxShare,
    `${what}: the canvas shows a picture, not a fill (${JSON.stringify(stats)})`);
  return stats;
}

/// Waits for count more frames to be run than now.
async function framesPass(page, count) {
  const now = await page.evaluate(() => window.spookballFrameTimes.length);
  await h.waitForFrames(page, now + count);
}

async function until(page, predicate, arg, timeout = 60000) {
  await h.poll(page, predicate, arg, timeout);
}

async function waitForEvent(page, match, timeout = 60000) {
  await until(page, (m) => (window.Module && Module.spookballEvents || [])
    .some((line) => Object.entries(m).every(([k, v]) => JSON.parse(line)[k] === v)), match, timeout);
}

/// Touches through the DevTools protocol, in CSS pixels of the page.
async function touch(page, type, points) {
  const session = page.spookballSession || (page.spookballSession = await page.createCDPSession());
  await session.send('Input.dispatchTouchEvent', {
    type, touchPoints: points.map(([x, y], id) => ({ x, y, id })),
  });
}

async function tap(page, x, y) {
  await touch(page, 'touchStart', [[x, y]]);
  await framesPass(page, 3);
  await touch(page, 'touchEnd', []);
  await framesPass(page, 3);
}

async function canvasBox(page) {
  return page.evaluate(() => {
    const r = document.getElementById('canvas').getBoundingClientRect();
    return { x: r.x, y: r.y, width: r.width, height: r.height };
  });
}

describe('on a phone (390x844 at pixel ratio 3, touch)', () => {
  const menu = sharedPage('?events', (page) => h.waitForFrames(page, 2));

  test('the canvas fills the viewport at a capped pixel ratio', async () => {
    const { page } = menu;
    const size = await page.evaluate(() => {
      const c = document.getElementById('canvas');
      const r = c.getBoundingClientRect();
      return { width: c.width, height: c.height, cssWidth: r.width, cssHeight: r.height };
    });
    assert.deepEqual({ w: size.cssWidth, h: size.cssHeight }, { w: 390, h: 844 });
    assert.deepEqual({ w: size.width, h: size.height }, { w: 780, h: 1688 }, 'twice the CSS pixels');
  });

  test('the menu draws, and the loading screen has gone', async () => {
    const { page } = menu;
    await framesPass(page, 60);
    await assertPicture(page, 'menu');
    // The loading screen fades out over the first frames and lets touches through.
    await until(page, () => getComputedStyle(document.getElementById('loading')).opacity === '0', undefined, 5000);
    assert.equal(await page.evaluate(() => getComputedStyle(document.getElementById('loading')).pointerEvents), 'none');
    assertNoErrors(page);
  });

  test('a touch starts the sound, every time it is locked', async () => {
    const { page } = menu;
    const states = () => page.evaluate(() =>
      Object.values((window.AL && AL.contexts) || {}).filter(Boolean).map((c) => c.audioCtx.state));
    const lock = () => page.evaluate(() => Promise.all(
      Object.values(AL.contexts).filter(Boolean).map((c) => c.audioCtx.suspend())));
    assert.equal((await states()).length, 1, 'the game opened its sound');
    // Headless Chromium need not lock sound before a gesture, so the test locks it; the
    // second round needs the page's own unlock (the runtime's listens to one touch only).
    for (let round = 0; round < 2; ++round) {
      await lock();
      assert.deepEqual(await states(), ['suspended']);
      // Off every button: the top of the hall.
      await tap(page, 195, 200);
      await until(page, () => Object.values(AL.contexts).filter(Boolean)
        .every((c) => c.audioCtx.state === 'running'), undefined, 5000);
    }
  });

  test('a tap on Play, then on Play in the difficulty window, starts the match', async () => {
    const { page } = menu;
    // The buttons fade in after the opening (about three seconds).
    await until(page, () => window.spookballFrameTimes.length > 240);
    const box = await canvasBox(page);
    await tap(page, box.x + box.width * 0.5, box.y + box.height * 0.714);
    // The difficulty window slides in over the same place.
    await framesPass(page, 100);
    await tap(page, box.x + box.width * 0.5, box.y + box.height * 0.714);
    await waitForEvent(page, { event: 'scene', name: 'game' }, 20000);
    // A fresh install's first match is the guided one; it starts.
    await waitForEvent(page, { event: 'state', name: 'start' }, 30000);
    await framesPass(page, 30);
    await assertPicture(page, 'match');
    assertNoErrors(page);
  });
});

describe('the page around the game', () => {
  const around = sharedPage('', (page) => h.waitForFrames(page, 30), {
    // Every value the progress bar shows while the page loads.
    beforeLoad: (page) => page.evaluateOnNewDocument(() => {
      window.progressSeen = [];
      new MutationObserver(() => {
        const bar = document.getElementById('bar');
        if (bar) window.progressSeen.push(Number(bar.getAttribute('aria-valuenow')));
      }).observe(document, { subtree: true, attributes: true, attributeFilter: ['aria-valuenow'] });
    }),
  });

  test('the loading bar counts the download up to the full size', async () => {
    const { page } = around;
    const seen = await page.evaluate(() => window.progressSeen);
    assert.ok(new Set(seen).size >= 5, `several steps shown: ${seen}`);
    seen.forEach((v, i) => assert.ok(i === 0 || v >= seen[i - 1], `never goes back: ${seen}`));
    assert.equal(seen.at(-1), 100);
  });

  const size = () => around.page.evaluate(() => {
    const c = document.getElementById('canvas');
    const r = c.getBoundingClientRect();
    return { top: r.top, cssHeight: r.height, width: c.width, height: c.height };
  });

  test('turned sideways and back, the canvas follows at the capped ratio', async () => {
    const { page } = around;
    await page.setViewport(h.phoneLandscape);
    await until(page, () => document.getElementById('canvas').width === 1688, undefined, 10000);
    await framesPass(page, 10);
    assert.deepEqual(await size(), { top: 0, cssHeight: 390, width: 1688, height: 780 });
    await assertPicture(page, 'sideways', 0.9);
    await page.setViewport(h.phone);
    await until(page, () => document.getElementById('canvas').width === 780, undefined, 10000);
    await framesPass(page, 10);
    assert.deepEqual(await size(), { top: 0, cssHeight: 844, width: 780, height: 1688 });
    await assertPicture(page, 'upright again');
    assertNoErrors(page);
  });

  test('the canvas keeps clear of the notch and the home bar', async () => {
    const { page } = around;
    const session = await page.createCDPSession();
    await session.send('Emulation.setSafeAreaInsetsOverride', { insets: { top: 47, bottom: 34 } });
    try {
      await until(page, () => document.getElementById('canvas').getBoundingClientRect().top === 47,
        undefined, 10000);
      await framesPass(page, 10);
      assert.deepEqual(await size(), { top: 47, cssHeight: 844 - 47 - 34, width: 780, height: 2 * (844 - 81) });
      await assertPicture(page, 'between the safe areas');
    } finally {
      await session.send('Emulation.setSafeAreaInsetsOverride', { insets: {} });
    }
    assertNoErrors(page);
  });
});

describe('a match on a phone', () => {
  const match = matchPage();

  test('a finger dragged across the screen moves Bob its way; a mouse copy does not', async () => {
    const { page } = match;
    const box = await canvasBox(page);
    const start = await h.objectPosition(page, 'bob');
    assert.ok(start, 'Bob is in the match');
    const x = box.x + box.width * 0.5;
    const y = box.y + box.height * 0.7;
    await touch(page, 'touchStart', [[x, y]]);
    await framesPass(page, 2);
    for (let step = 1; step <= 10; ++step) {
      await touch(page, 'touchMove', [[x + step * 8, y]]);
      await framesPass(page, 1);
    }
    await framesPass(page, 30);
    const right = await h.objectPosition(page, 'bob');
    for (let step = 1; step <= 20; ++step) {
      await touch(page, 'touchMove', [[x + 80 - step * 8, y - step * 4]]);
      await framesPass(page, 1);
    }
    await framesPass(page, 30);
    const upLeft = await h.objectPosition(page, 'bob');
    await touch(page, 'touchEnd', []);
    assert.ok(right.x > start.x + 0.3, `Bob went right: ${JSON.stringify({ start, right })}`);
    assert.ok(upLeft.x < right.x - 0.3 && upLeft.y > right.y + 0.3,
      `Bob went up and left: ${JSON.stringify({ right, upLeft })}`);

    // Mouse events right after a touch are a browser's copy of it and steer nothing; a
    // mouse later on is a mouse, and steers as a finger does.
    const mouseDrag = async (px) => {
      const send = (type, mx) => page.spookballSession.send('Input.dispatchMouseEvent', {
        type, x: mx, y, button: 'left', buttons: type === 'mouseReleased' ? 0 : 1, clickCount: 1 });
      const before = await h.objectPosition(page, 'bob');
      await send('mousePressed', px);
      // Few frames, so even a slow machine stays within the copy's time.
      for (let step = 1; step <= 4; ++step) {
        await send('mouseMoved', px + step * 20);
        await framesPass(page, 1);
      }
      await framesPass(page, 4);
      const moved = await h.objectPosition(page, 'bob');
      await send('mouseReleased', px + 80);
      return moved.x - before.x;
    };
    // Bob coasts a few frames after the finger lifts; let him stop, so the copy's check
    // sees what the mouse does and nothing else.
    await framesPass(page, 30);
    await touch(page, 'touchStart', [[x, y]]);
    await framesPass(page, 1);
    await touch(page, 'touchEnd', []);
    const copy = await mouseDrag(x);
    await new Promise((r) => setTimeout(r, 1200));
    await framesPass(page, 30);
    const real = await mouseDrag(x);
    assert.ok(Math.abs(copy) < 0.05, `the copy left Bob where he was (moved ${copy})`);
    assert.ok(real > 0.2, `the mouse steered Bob right (moved ${real})`);
    assertNoErrors(page);
  });
});

// Going away: behind another tab, where the page also loses its focus, and hidden with its
// focus kept, as a phone locking may leave it (browsers need not blur the page then).
for (const [how, keepsFocus] of [['goes behind another tab', false],
  ['is hidden but keeps its focus (a phone locking)', true]]) {
  describe(`a match whose page ${how}`, () => {
    // Kept focus: a listener ahead of the game's own stops every blur, so the page's
    // visibility alone must tell the game.
    const match = matchPage(keepsFocus ? {
      beforeLoad: (page) => page.evaluateOnNewDocument(() =>
        window.addEventListener('blur', (e) => e.stopImmediatePropagation(), true)),
    } : {});

    test('pauses at once and saves; shown again, it waits paused', async () => {
      const { page } = match;
      const savedBefore = (await h.events(page)).filter((e) => e.event === 'saved').length;
      const framesBefore = await page.evaluate(() => window.spookballFrameTimes.length);
      const other = await match.context.newPage();
      await other.bringToFront();
      await until(page, () => document.visibilityState === 'hidden', undefined, 10000);
      const saved = (await h.events(page)).filter((e) => e.event === 'saved').length;
      assert.ok(saved > savedBefore, 'the records were saved as the page went away');
      await new Promise((r) => setTimeout(r, 500));
      const framesHidden = await page.evaluate(() => window.spookballFrameTimes.length);
      assert.ok(framesHidden - framesBefore < 5, 'no frames run while hidden');
      await page.bringToFront();
      await other.close();
      await until(page, () => document.visibilityState === 'visible', undefined, 10000);
      await framesPass(page, 30);
      const bob = await h.objectPosition(page, 'bob');
      const ball = await h.objectPosition(page, 'ball');
      // A finger dragged across the lower screen would steer a running match.
      const box = await canvasBox(page);
      const x = box.x + box.width * 0.5;
      const y = box.y + box.height * 0.85;
      await touch(page, 'touchStart', [[x, y]]);
      await framesPass(page, 2);
      for (let step = 1; step <= 10; ++step) {
        await touch(page, 'touchMove', [[x + step * 8, y]]);
        await framesPass(page, 1);
      }
      await framesPass(page, 50);
      assert.deepEqual(await h.objectPosition(page, 'ball'), ball, 'the ball holds still');
      assert.deepEqual(await h.objectPosition(page, 'bob'), bob, 'Bob holds still under a steering finger');
      await touch(page, 'touchEnd', []);
      assertNoErrors(page);
    });
  });
}

describe('two fingers in a match', () => {
  const match = matchPage();

  test('while the first finger steers, a second one presses the pause button', async () => {
    const { page } = match;
    const box = await canvasBox(page);
    const x = box.x + box.width * 0.5;
    const y = box.y + box.height * 0.75;
    const pause = [box.x + box.width * 0.91, box.y + box.height * 0.131];
    await touch(page, 'touchStart', [[x, y]]);
    await framesPass(page, 2);
    const start = await h.objectPosition(page, 'bob');
    for (let step = 1; step <= 6; ++step) {
      await touch(page, 'touchMove', [[x - step * 8, y]]);
      await framesPass(page, 1);
    }
    await framesPass(page, 10);
    const steered = await h.objectPosition(page, 'bob');
    assert.ok(steered.x < start.x - 0.2, `the first finger steers: ${JSON.stringify({ start, steered })}`);
    // The second finger goes down on the pause button and up again; the first stays.
    await touch(page, 'touchStart', [[x - 48, y], pause]);
    await framesPass(page, 3);
    await touch(page, 'touchMove', [[x - 48, y]]);
    await framesPass(page, 30);
    const paused = await h.objectPosition(page, 'bob');
    for (let step = 1; step <= 10; ++step) {
      await touch(page, 'touchMove', [[x - 48 + step * 10, y]]);
      await framesPass(page, 1);
    }
    await framesPass(page, 20);
    await touch(page, 'touchEnd', []);
    assert.deepEqual(await h.objectPosition(page, 'bob'), paused,
      'the match paused: the steering finger moves Bob no more');
    await assertPicture(page, 'pause window');
    assertNoErrors(page);
  });
});

describe('records, offline start and installing', () => {
  let context;
  before(async () => {
    context = await freshContext();
  });
  after(async () => context.close());

  test('records saved in one visit are there after a reload', async () => {
    const page = await open(context, '?scene=game&difficulty=1&autoplay&seed=5&frames=1500&events&no-ads');
    assert.equal(await h.waitForExit(page), 0);
    const first = await h.events(page);
    const best = first.filter((e) => e.event === 'record' && e.key === 'normal_highscore').pop();
    assert.ok(best && best.value > 0, 'the match set a best score');
    await page.evaluate(() => Module.spookballRecordsStored());
    const file = await page.evaluate(() => FS.readFile('/records/records.txt', { encoding: 'utf8' }));

    await page.goto(server.url + '?scene=game&difficulty=1&frames=30&events&no-ads');
    assert.equal(await h.waitForExit(page), 0);
    const again = await page.evaluate(() => FS.readFile('/records/records.txt', { encoding: 'utf8' }));
    assert.equal(again, file, 'the reloaded records are the saved ones');
    assert.match(again, new RegExp(`^normal_highscore ${best.value}$`, 'm'));
    assert.match(again, /^#end \d+ [0-9a-f]{8}$/m, 'with its count and checksum');
    // The game read them: its start-up reports each record it loads.
    const second = await h.events(page);
    const loaded = second.filter((e) => e.event === 'record' && e.key === 'normal_highscore' && e.frame <= 1);
    assert.deepEqual(loaded.map((e) => e.value), [best.value], 'the start loads the best score');
    const fresh = first.filter((e) => e.event === 'record' && e.key === 'normal_highscore' && e.frame <= 1);
    assert.deepEqual(fresh.map((e) => e.value), [0], 'where a fresh install starts from none');
    assert.ok(second.some((e) => e.event === 'saved' && e.ok === 1 && e.frame === 30), 'saved at its end');
    await page.close();
  });

  test('the records of a match survive the tab being closed in the middle of it', async () => {
    const tab = await open(context, '?scene=game&difficulty=1&autoplay&seed=5&events&no-ads', h.desktop);
    await until(tab, () => Module.spookballEvents.map((l) => JSON.parse(l))
      .some((e) => e.event === 'score' && e.value >= 3), undefined, 120000);
    // Another tab keeps the browser's profile open while this one goes.
    const other = await context.newPage();
    await tab.close({ runBeforeUnload: true });
    const page = await open(context, '?scene=game&difficulty=1&frames=5&no-ads');
    assert.equal(await h.waitForExit(page), 0);
    const file = await page.evaluate(() => FS.readFile('/records/records.txt', { encoding: 'utf8' }));
    const best = Number((file.match(/^normal_highscore (\d+)$/m) || [])[1]);
    assert.ok(best >= 3, `the best score of the closed match was kept: ${best}`);
    const names = await page.evaluate(() => FS.readdir('/records'));
    assert.ok(names.includes('records.txt.bak'), `with the save before it as the backup: ${names}`);
    await page.close();
    await other.close();
  });

  test('the browser finds the app installable', async () => {
    // Not in a private window (where nothing installs): a browser of its own.
    const own = await h.launch();
    try {
      const page = await h.openGame(own, server.url, h.phone);
      await h.waitForFrames(page, 2);
      const session = await page.createCDPSession();
      const { installabilityErrors } = await session.send('Page.getInstallabilityErrors');
      assert.deepEqual(installabilityErrors, []);
      const { errors } = await session.send('Page.getAppManifest');
      assert.deepEqual(errors, [], 'the manifest parses cleanly');
    } finally {
      await own.close();
    }
    const manifest = JSON.parse(readFileSync(join(h.siteDir, 'manifest.webmanifest'), 'utf8'));
    assert.equal(manifest.display, 'standalone');
    assert.equal(manifest.orientation, 'portrait');
    for (const size of ['192x192', '512x512']) {
      assert.ok(manifest.icons.some((i) => i.sizes === size && i.purpose === 'any'), size);
      assert.ok(manifest.icons.some((i) => i.sizes === size && i.purpose === 'maskable'), size);
    }
  });

  test('after one visit the game starts with the server gone', async () => {
    const page = await open(context, '');
    // The worker is active once its cache holds every file of the build.
    const cached = await page.evaluate(async () => {
      await navigator.serviceWorker.ready;
      const name = (await caches.keys()).find((n) => n.startsWith('spookball-'));
      return (await (await caches.open(name)).keys()).map((r) => new URL(r.url).pathname);
    });
    for (const file of ['/', '/index.html', '/spookball.wasm', '/spookball.data', '/manifest.webmanifest'])
      assert.ok(cached.includes(file), `${file} is kept for offline starts`);
    await page.close();
    await server.stop();
    try {
      const offline = await open(context, '?events');
      await h.waitForFrames(offline, 60, 30000);
      await assertPicture(offline, 'offline menu');
      assertNoErrors(offline);
      await offline.close();
    } finally {
      server = await h.startServer();
    }
  });
});

test('a new build replaces the old one: its own cache, the old cache gone', async () => {
  // Two builds on one origin: this one, and a copy whose page and worker differ.
  const older = mkdtempSync(join(tmpdir(), 'spookball-site-'));
  cpSync(h.siteDir, older, { recursive: true });
  const newer = mkdtempSync(join(tmpdir(), 'spookball-site-'));
  cpSync(h.siteDir, newer, { recursive: true });
  writeFileSync(join(newer, 'index.html'),
    readFileSync(join(newer, 'index.html'), 'utf8').replace('<title>', '<meta name="build" content="newer"><title>'));
  const worker = readFileSync(join(newer, 'sw.js'), 'utf8');
  const oldName = worker.match(/spookball-[0-9a-f]+/)[0];
  writeFileSync(join(newer, 'sw.js'), worker.replace(oldName, oldName + 'b'));
  const context = await freshContext();
  let site = await h.startServer(older);
  const port = new URL(site.url).port;
  try {
    const page = await open(context, '');
    await page.goto(site.url);
    await h.waitForFrames(page, 2);
    await page.evaluate(() => navigator.serviceWorker.ready);
    assert.deepEqual(await page.evaluate(() => caches.keys()), [oldName]);
    await site.stop();
    site = await h.startServer(newer, port);
    await page.reload();
    await until(page, async (name) => {
      const names = await caches.keys();
      return names.length === 1 && names[0] === name;
    }, oldName + 'b', 30000);
    await page.reload();
    await h.waitForFrames(page, 2);
    assert.equal(await page.evaluate(() => document.querySelector('meta[name=build]')?.content), 'newer',
      'the page comes from the new build');
    assertNoErrors(page);
  } finally {
    await site.stop();
    await context.close();
    rmSync(older, { recursive: true, force: true });
    rmSync(newer, { recursive: true, force: true });
  }
});

describe('seeded runs', () => {
  let seeded;
  const query = '?scene=game&difficulty=1&autoplay&seed=5&frames=1800&events&no-ads';

  async function run() {
    const context = await freshContext();
    try {
      const page = await open(context, query, h.desktop);
      assert.equal(await h.waitForExit(page, 180000), 0);
      assertNoErrors(page);
      return await h.events(page);
    } finally {
      await context.close();
    }
  }

  test('two autoplay runs with one seed log the same match', async () => {
    const first = await run();
    const second = await run();
    assert.deepEqual(second, first, 'same seed, same events');
    // What the native game's own tests hold of this match.
    const kills = first.filter((e) => e.event === 'ghost_killed').length;
    const scores = first.filter((e) => e.event === 'score').map((e) => e.value);
    assert.ok(kills >= 5, `hits ghosts within 30 seconds (${kills})`);
    assert.ok(scores.length > 0 && scores.at(-1) >= 5, 'scores on normal');
    scores.forEach((value, i) => assert.equal(value, i + 1, 'the score counts up one hit at a time'));
    for (let i = 1; i < first.length; ++i) assert.ok(first[i].frame >= first[i - 1].frame, 'in frame order');
    assert.equal(first.at(-1).event, 'saved', 'the run ends with the records saved');

    seeded = first;
  });

  // SPOOKBALL_NATIVE (a path from the repository's root) names the native game, and then
  // it must be there, as in CI; the default build/spookball may be missing.
  const named = process.env.SPOOKBALL_NATIVE;
  const native = resolve(h.root, named || join('build', 'spookball'));
  test('the native game logs the same match', {
    skip: !named && !existsSync(native) && `no native game at ${native} (./test.sh builds it)`,
  }, async () => {
    assert.ok(existsSync(native), `SPOOKBALL_NATIVE names no file: ${native}`);
    assert.ok(seeded, 'the browser runs above finished');
    const dir = mkdtempSync(join(tmpdir(), 'spookball-native-'));
    try {
      execFileSync(native, ['--headless', '--seed', '5', '--scene', 'game', '--difficulty', '1',
        '--autoplay', '--frames', '1800', '--no-ads', '--data-dir', dir, '--events',
        join(dir, 'events.jsonl')]);
      const nativeEvents = readFileSync(join(dir, 'events.jsonl'), 'utf8').trim().split('\n')
        .map((l) => JSON.parse(l));
      // Both play the same match; the maths libraries round a little differently, so the
      // paths part after some thousand frames: compare the first 1500.
      const early = (list) => list.filter((e) => e.frame <= 1500).map((e) => JSON.stringify(e));
      assert.ok(early(seeded).length > 50, 'the match got going by frame 1500');
      assert.deepEqual(early(seeded), early(nativeEvents));
    } finally {
      rmSync(dir, { recursive: true, force: true });
    }
  });
});

describe('other screens', () => {
  for (const [name, viewport, share] of [['a phone held sideways', h.phoneLandscape, 0.9],
    ['a tablet', h.tablet, 0.75]]) {
    test(`${name} draws the menu and a match`, async () => {
      const context = await freshContext();
      try {
        const menu = await open(context, '', viewport);
        await h.waitForFrames(menu, 90);
        await assertPicture(menu, `${name}: menu`);
        assertNoErrors(menu);
        const match = await open(context, '?scene=game&difficulty=2&autoplay&no-ads', viewport);
        await h.waitForFrames(match, 120);
        await assertPicture(match, `${name}: match`, share);
        assertNoErrors(match);
      } finally {
        await context.close();
      }
    });
  }
});
