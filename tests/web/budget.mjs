// Measures the browser build against its budgets and prints the figures:
//   - what a first visit downloads, gzip-compressed as the server sends it (<= 4 MB),
//   - navigation to the first drawn menu frame in headless Chromium (<= 2 s),
//   - frame times of a match (steady 60 fps), from the page's own frame log.
// Exits 1 when a budget is missed.   node tests/web/budget.mjs  (tests/web/run.sh --budget)
import { readdirSync, readFileSync, statSync } from 'node:fs';
import { join } from 'node:path';
import { gzipSync } from 'node:zlib';
import * as h from './harness.mjs';

const budget = { downloadBytes: 4 * 1024 * 1024, firstFrameMs: 2000, fps: 60 };
const kb = (bytes) => `${(bytes / 1024).toFixed(0)} KB`;
const ms = (value) => `${value.toFixed(0)} ms`;
function percentile(sorted, p) {
  return sorted[Math.min(sorted.length - 1, Math.floor(p * sorted.length))];
}

function siteFiles(dir, prefix = '') {
  const out = [];
  for (const entry of readdirSync(dir).sort()) {
    const path = join(dir, entry);
    if (statSync(path).isDirectory()) out.push(...siteFiles(path, prefix + entry + '/'));
    else out.push(prefix + entry);
  }
  return out;
}

let failed = false;
function verdict(ok) {
  if (!ok) failed = true;
  return ok ? 'ok' : 'OVER BUDGET';
}

// --- Size: every file of the site, gzipped (the worker keeps them all after a visit).
let raw = 0;
let packed = 0;
const rows = [];
for (const file of siteFiles(h.siteDir)) {
  const bytes = readFileSync(join(h.siteDir, file));
  const zipped = file.endsWith('.png') ? bytes.length : gzipSync(bytes, { level: 9 }).length;
  raw += bytes.length;
  packed += zipped;
  if (bytes.length > 20000) rows.push(`    ${file.padEnd(22)} ${kb(bytes.length).padStart(8)} -> ${kb(zipped).padStart(7)}`);
}

const server = await h.startServer();
const results = {};
try {
  // --- What the first visit really fetched, measured on the wire (page and worker).
  {
    const browser = await h.launch();
    try {
      let wire = 0;
      const watch = async (target) => {
        const session = await target.createCDPSession();
        session.on('Network.loadingFinished', (e) => { wire += e.encodedDataLength; });
        await session.send('Network.enable');
        return session;
      };
      browser.on('targetcreated', (t) => { if (t.type() === 'service_worker') watch(t).catch(() => {}); });
      const page = await browser.newPage();
      await page.setViewport(h.phone);
      await watch(page.target());
      await page.goto(server.url, { waitUntil: 'load' });
      await h.waitForFrames(page, 2);
      await page.evaluate(() => navigator.serviceWorker.ready);
      await new Promise((r) => setTimeout(r, 1000));
      results.wire = wire;
    } finally {
      await browser.close();
    }
  }

  // --- First frame: three cold starts (fresh profile each) and three reloads.
  const cold = [];
  const warm = [];
  for (let i = 0; i < 3; ++i) {
    const browser = await h.launch();
    try {
      const page = await h.openGame(browser, server.url, h.phone);
      await h.waitForFrames(page, 1);
      cold.push(await page.evaluate(() => window.spookballTimes.firstFrame));
      await page.reload({ waitUntil: 'load' });
      await h.waitForFrames(page, 1);
      warm.push(await page.evaluate(() => window.spookballTimes.firstFrame));
    } finally {
      await browser.close();
    }
  }
  results.cold = cold.sort((a, b) => a - b);
  results.warm = warm.sort((a, b) => a - b);

  // --- Frame times: a match of 1800 frames (30 s) played by the built-in player on a phone.
  {
    const browser = await h.launch();
    try {
      const page = await h.openGame(browser, server.url + '?scene=game&difficulty=1&autoplay&no-ads', h.phone);
      await h.waitForFrames(page, 1900, 120000);
      const frames = await page.evaluate(() => window.spookballFrameTimes.slice(100, 1900));
      const intervals = [];
      for (let i = 1; i < frames.length; ++i) intervals.push(frames[i][0] - frames[i - 1][0]);
      const work = frames.map((f) => f[1]).sort((a, b) => a - b);
      const span = frames.at(-1)[0] - frames[0][0];
      results.frames = {
        count: frames.length,
        fps: (frames.length - 1) / (span / 1000),
        interval: intervals.sort((a, b) => a - b),
        work,
        late: intervals.filter((t) => t > 1000 / 60 * 1.5).length,
      };
    } finally {
      await browser.close();
    }
  }
} finally {
  await server.stop();
}

console.log('Browser build budgets');
console.log(`  download, gzip, whole site: ${kb(packed)} (${kb(raw)} raw) of ${kb(budget.downloadBytes)}: ${verdict(packed <= budget.downloadBytes)}`);
for (const row of rows) console.log(row);
console.log(`  download, measured on the first visit (page + worker): ${kb(results.wire)}: ${verdict(results.wire <= budget.downloadBytes)}`);
console.log(`  first menu frame after navigation, cold: ${results.cold.map(ms).join(', ')}; worst ${verdict(results.cold.at(-1) <= budget.firstFrameMs)}`);
console.log(`  first menu frame after a reload: ${results.warm.map(ms).join(', ')}`);
const f = results.frames;
console.log(`  match, ${f.count} frames at 390x844 x3 (drawn 780x1688): ${f.fps.toFixed(1)} fps: ${verdict(f.fps >= budget.fps - 1 && f.late <= f.count / 100)}`);
console.log(`    frame interval p50 ${f.interval.length ? percentile(f.interval, 0.5).toFixed(1) : '-'} ms, p95 ${percentile(f.interval, 0.95).toFixed(1)} ms, p99 ${percentile(f.interval, 0.99).toFixed(1)} ms, max ${f.interval.at(-1).toFixed(1)} ms, ${f.late} over 25 ms`);
console.log(`    game work per frame (logic + drawing calls) p50 ${percentile(f.work, 0.5).toFixed(2)} ms, p95 ${percentile(f.work, 0.95).toFixed(2)} ms, max ${f.work.at(-1).toFixed(2)} ms`);
process.exit(failed ? 1 : 0);
