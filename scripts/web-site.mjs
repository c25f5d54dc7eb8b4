// Finishes the browser build's site: the page (web/index.html with the files' sizes), the
// web app manifest, icons drawn from the game's own sprites, and the offline worker with a
// cache name of its own for each build.
//   node scripts/web-site.mjs WEB_DIR SITE_DIR   (SITE_DIR already holds spookball.*)
import { createHash } from 'node:crypto';
import { execFileSync } from 'node:child_process';
import { readFileSync, writeFileSync, readdirSync, statSync, mkdirSync } from 'node:fs';
import { join, dirname } from 'node:path';
import { fileURLToPath } from 'node:url';

const [webDir, siteDir] = process.argv.slice(2);
if (!webDir || !siteDir) {
  console.error('usage: node scripts/web-site.mjs WEB_DIR SITE_DIR');
  process.exit(2);
}
const root = join(dirname(fileURLToPath(import.meta.url)), '..');
const sprites = join(root, 'assets', 'sprites');

// The menu's hall at night.
const themeColour = '#2a2544';

// A sprite's drawing without its outer <svg>, to place inside the icon.
function spriteBody(name) {
  const text = readFileSync(join(sprites, name + '.svg'), 'utf8');
  const open = text.match(/<svg\b[^>]*>/);
  const viewBox = open && open[0].match(/viewBox="([^"]+)"/);
  if (!open || !viewBox) throw new Error(name + '.svg: no <svg viewBox> to read');
  const body = text.slice(open.index + open[0].length, text.lastIndexOf('</svg>'));
  return { viewBox: viewBox[1], body };
}

function place(sprite, x, y, width, height) {
  return `<svg x="${x}" y="${y}" width="${width}" height="${height}" viewBox="${sprite.viewBox}">${sprite.body}</svg>`;
}

// A ghost with the ball, on the hall's colour. Maskable icons fill the square (the phone
// cuts its own shape; the art stays in the middle 80 %); the others get rounded corners.
function iconSvg(maskable) {
  const ghost = spriteBody('ghost_normal_front_0');
  const ball = spriteBody('ball');
  const background = maskable
    ? `<rect width="512" height="512" fill="${themeColour}"/>`
    : `<rect width="512" height="512" rx="112" fill="${themeColour}"/>`;
  const scale = maskable ? 0.78 : 1.0;
  const art = place(ghost, 128, 96, 228, 256) + place(ball, 300, 282, 120, 120);
  return `<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 512 512" width="512" height="512">` +
    background +
    `<g transform="translate(${256 * (1 - scale)} ${256 * (1 - scale)}) scale(${scale})">${art}</g></svg>`;
}

function renderIcon(svg, size, file) {
  execFileSync('rsvg-convert', ['-w', String(size), '-h', String(size), '-o', file], {
    input: svg,
  });
}

mkdirSync(join(siteDir, 'icons'), { recursive: true });
// Android asks for 48 to 512; iOS takes the 180 touch icon; browsers the small ones.
const sizes = [32, 48, 72, 96, 144, 180, 192, 256, 384, 512];
const icons = [];
for (const size of sizes) {
  const file = `icons/icon-${size}.png`;
  renderIcon(iconSvg(false), size, join(siteDir, file));
  icons.push({ src: file, sizes: `${size}x${size}`, type: 'image/png', purpose: 'any' });
}
for (const size of [192, 512]) {
  const file = `icons/maskable-${size}.png`;
  renderIcon(iconSvg(true), size, join(siteDir, file));
  icons.push({ src: file, sizes: `${size}x${size}`, type: 'image/png', purpose: 'maskable' });
}

const manifest = {
  id: './',
  name: 'Spookball',
  short_name: 'Spookball',
  description: 'Steer Bob, let the racket swing, and knock the ghosts out of the hall.',
  start_url: './',
  scope: './',
  display: 'standalone',
  orientation: 'portrait',
  background_color: themeColour,
  theme_color: themeColour,
  categories: ['games'],
  icons,
};
writeFileSync(join(siteDir, 'manifest.webmanifest'), JSON.stringify(manifest, null, 2) + '\n');

// The page, told the sizes of what it downloads so its bar shows real progress.
const program = ['spookball.js', 'spookball.wasm', 'spookball.data'];
const sizesOf = {};
for (const name of program) sizesOf[name] = statSync(join(siteDir, name)).size;
const page = readFileSync(join(webDir, 'index.html'), 'utf8')
  .replaceAll('@THEME_COLOR@', themeColour)
  .replace('@FILES@', JSON.stringify(sizesOf));
writeFileSync(join(siteDir, 'index.html'), page);

// Everything the site holds, for the worker to keep; its name changes with any byte.
function listFiles(dir, prefix = '') {
  const out = [];
  for (const entry of readdirSync(dir).sort()) {
    const path = join(dir, entry);
    if (statSync(path).isDirectory()) out.push(...listFiles(path, prefix + entry + '/'));
    else out.push(prefix + entry);
  }
  return out;
}
const files = listFiles(siteDir).filter((f) => f !== 'sw.js');
const hash = createHash('sha256');
for (const f of files) hash.update(f).update(readFileSync(join(siteDir, f)));
const version = hash.digest('hex').slice(0, 16);
const worker = readFileSync(join(webDir, 'sw.js'), 'utf8')
  .replace('@VERSION@', version)
  .replace('@FILES@', JSON.stringify(['./', ...files]));
writeFileSync(join(siteDir, 'sw.js'), worker);
console.log(`web: site version ${version}, ${files.length + 1} files`);
