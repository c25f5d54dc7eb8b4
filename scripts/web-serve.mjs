// Serves the browser build's site on 127.0.0.1, gzipped as a static web host would send it.
//   node scripts/web-serve.mjs SITE_DIR [PORT]    (port 0: any free one; the line
//   "serving http://127.0.0.1:PORT/" tells which)
import { createServer } from 'node:http';
import { readFile, stat } from 'node:fs/promises';
import { gzipSync } from 'node:zlib';
import { extname, join, normalize, resolve, sep } from 'node:path';

const [siteArg, portArg] = process.argv.slice(2);
if (!siteArg) {
  console.error('usage: node scripts/web-serve.mjs SITE_DIR [PORT]');
  process.exit(2);
}
const site = resolve(siteArg);
const port = portArg === undefined ? 8080 : Number(portArg);

const types = {
  '.html': 'text/html; charset=utf-8',
  '.js': 'text/javascript; charset=utf-8',
  '.mjs': 'text/javascript; charset=utf-8',
  '.wasm': 'application/wasm',
  '.data': 'application/octet-stream',
  '.webmanifest': 'application/manifest+json',
  '.json': 'application/json',
  '.png': 'image/png',
  '.svg': 'image/svg+xml',
  '.txt': 'text/plain; charset=utf-8',
};
// Compressed once per file version.
const gzipped = new Map();

async function answer(request, response) {
  const url = new URL(request.url, 'http://127.0.0.1');
  let path = decodeURIComponent(url.pathname);
  if (path.endsWith('/')) path += 'index.html';
  const file = normalize(join(site, path));
  if (file !== site && !file.startsWith(site + sep)) {
    response.writeHead(403).end();
    return;
  }
  let info;
  try {
    info = await stat(file);
  } catch {
    response.writeHead(404, { 'Content-Type': 'text/plain' }).end('not found\n');
    return;
  }
  if (!info.isFile()) {
    response.writeHead(404).end();
    return;
  }
  const tag = `"${info.size}-${info.mtimeMs}"`;
  const headers = {
    'Content-Type': types[extname(file)] || 'application/octet-stream',
    // Every visit asks whether a file changed, so a new build is seen at once.
    'Cache-Control': 'no-cache',
    ETag: tag,
    Vary: 'Accept-Encoding',
  };
  if (request.headers['if-none-match'] === tag) {
    response.writeHead(304, headers).end();
    return;
  }
  let body = await readFile(file);
  if (/\bgzip\b/.test(request.headers['accept-encoding'] || '') && !file.endsWith('.png')) {
    const key = file + tag;
    if (!gzipped.has(key)) gzipped.set(key, gzipSync(body, { level: 9 }));
    body = gzipped.get(key);
    headers['Content-Encoding'] = 'gzip';
  }
  headers['Content-Length'] = body.length;
  response.writeHead(200, headers);
  response.end(request.method === 'HEAD' ? undefined : body);
}

const server = createServer((request, response) => {
  answer(request, response).catch((error) => {
    console.error(error);
    if (!response.headersSent) response.writeHead(500);
    response.end();
  });
});
server.listen(port, '127.0.0.1', () => {
  console.log(`serving http://127.0.0.1:${server.address().port}/ from ${site}`);
});
// Stops at once: kept-alive connections of a browser would hold a graceful close open.
for (const signal of ['SIGINT', 'SIGTERM']) process.on(signal, () => process.exit(0));
