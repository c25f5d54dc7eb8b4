// Shared by the browser tests and the budget script: the site's server, Debian's Chromium
// (headless, software WebGL) and a page of the game with its console and timings.
import { spawn } from 'node:child_process';
import { mkdtempSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join, dirname, resolve } from 'node:path';
import { fileURLToPath } from 'node:url';
import puppeteer from 'puppeteer-core';

export const root = resolve(dirname(fileURLToPath(import.meta.url)), '..', '..');
export const siteDir = resolve(process.env.SPOOKBALL_WEB_SITE || join(root, 'build-web', 'site'));
const chromium = process.env.SPOOKBALL_CHROMIUM || '/usr/bin/chromium';

export const phone = { width: 390, height: 844, deviceScaleFactor: 3, isMobile: true, hasTouch: true };
export const phoneLandscape = { ...phone, width: 844, height: 390, isLandscape: true };
export const tablet = { width: 820, height: 1180, deviceScaleFactor: 2, isMobile: true, hasTouch: true };
export const desktop = { width: 540, height: 960, deviceScaleFactor: 1 };

/// Starts the site's server on port (0: a free one); resolves to { url, stop() }.
export function startServer(dir = siteDir, port = 0) {
  return new Promise((resolvePromise, reject) => {
    const child = spawn(process.execPath, [join(root, 'scripts', 'web-serve.mjs'), dir, String(port)], {
      stdio: ['ignore', 'pipe', 'inherit'],
    });
    let text = '';
    child.stdout.on('data', (chunk) => {
      text += chunk;
      const found = text.match(/serving (http:\/\/127\.0\.0\.1:\d+\/)/);
      if (found) {
        child.stdout.removeAllListeners('data');
        child.stdout.resume();
        resolvePromise({
          url: found[1],
          stop: () => new Promise((done) => {
            if (child.exitCode !== null) return done();
            child.once('exit', () => done());
            child.kill('SIGTERM');
          }),
        });
      }
    });
    child.once('exit', (code) => reject(new Error(`server exited (${code}) before serving`)));
  });
}

/// Debian's Chromium, headless, drawing WebGL in software; a fresh profile each launch
/// unless one is given (to keep IndexedDB and the worker across launches).
export async function launch({ profile } = {}) {
  const ownProfile = !profile;
  const dir = profile || mkdtempSync(join(tmpdir(), 'spookball-chromium-'));
  const args = [
    '--headless=new',
    '--use-angle=swiftshader',
    '--enable-unsafe-swiftshader',
    '--no-first-run',
    '--no-default-browser-check',
    '--disable-background-networking',
    '--disable-component-update',
    '--disable-sync',
    '--disable-extensions',
    '--autoplay-policy=user-gesture-required',
    `--user-data-dir=${dir}`,
  ];
  if (typeof process.getuid === 'function' && process.getuid() === 0) args.push('--no-sandbox');
  const browser = await puppeteer.launch({
    executablePath: chromium,
    headless: true,
    args,
    ignoreDefaultArgs: ['--headless'],
    defaultViewport: null,
    userDataDir: dir,
    protocolTimeout: 120000,
  });
  const close = browser.close.bind(browser);
  browser.close = async () => {
    await close();
    if (ownProfile) rmSync(dir, { recursive: true, force: true });
  };
  return browser;
}

/// Opens the game at url with the viewport; collects console lines and page errors.
/// beforeLoad(page), when given, runs before the navigation (to watch the page load).
export async function openGame(browser, url, viewport = phone, { beforeLoad } = {}) {
  const page = await browser.newPage();
  await page.setViewport(viewport);
  const log = { console: [], errors: [] };
  page.on('console', (message) => log.console.push(`${message.type()}: ${message.text()}`));
  page.on('pageerror', (error) => log.errors.push(String(error)));
  page.spookballLog = log;
  if (beforeLoad) await beforeLoad(page);
  await page.goto(url, { waitUntil: 'load' });
  return page;
}

/// Asks the page every 50 ms until predicate(arg) (run in the page, may be async) is true;
/// throws after timeout ms. A predicate that throws (the game not loaded yet) counts as false.
export async function poll(page, predicate, arg, timeout = 60000) {
  const end = Date.now() + timeout;
  let last = '';
  for (;;) {
    try {
      if (await page.evaluate(predicate, arg)) return;
    } catch (error) {
      last = ` (last: ${error.message})`;
    }
    if (Date.now() > end) throw new Error(`waited ${timeout} ms for ${predicate}${last}`);
    await new Promise((resolve) => setTimeout(resolve, 50));
  }
}

/// Waits until the page has drawn frame n (counted from 1) or the run ended.
export async function waitForFrames(page, n, timeout = 60000) {
  await poll(page, (count) => (window.spookballFrameTimes && window.spookballFrameTimes.length >= count) ||
    window.spookballExitCode !== undefined, n, timeout);
}

/// Waits until the game's run ended (--frames) and returns its exit code.
export async function waitForExit(page, timeout = 120000) {
  await poll(page, () => window.spookballExitCode !== undefined, undefined, timeout);
  return page.evaluate(() => window.spookballExitCode);
}

/// The event log so far, parsed.
export async function events(page) {
  const lines = await page.evaluate(() => (window.Module && Module.spookballEvents) || []);
  return lines.map((line) => JSON.parse(line));
}

/// The canvas as PNG bytes.
export async function canvasShot(page, file) {
  const canvas = await page.$('#canvas');
  return canvas.screenshot(file ? { path: file } : {});
}

/// World position of a named object of the running scene, or null.
export async function objectPosition(page, name) {
  const text = await page.evaluate(
    (n) => Module.ccall('spookball_object_position', 'string', ['string'], [n]), name);
  if (!text) return null;
  const [x, y] = text.split(' ').map(Number);
  return { x, y };
}
