#!/usr/bin/env node
// Serves the browser build (build-web/) for playing and for the browser
// test. Only on 127.0.0.1 unless told otherwise (--host 0.0.0.0 exposes it
// to the local network, which is the user's choice to make). Only files
// inside the folder are served: the path is decoded, normalised and checked
// against the folder, links included, and anything else is a 404.
//
//   node scripts/serve-web.mjs [--dir build-web] [--host 127.0.0.1] [--port 8080]
//
// Port 0 picks a free port. The first line on stdout is the address.

import fs from 'node:fs';
import http from 'node:http';
import path from 'node:path';
import zlib from 'node:zlib';

const TYPES = {
  '.html': 'text/html; charset=utf-8',
  '.js': 'text/javascript; charset=utf-8',
  '.wasm': 'application/wasm',
  '.data': 'application/octet-stream',
  '.png': 'image/png',
  '.json': 'application/json',
  '.webmanifest': 'application/manifest+json',
};
const COMPRESSIBLE = new Set(['.html', '.js', '.wasm', '.data', '.json', '.webmanifest']);

function parseArgs(argv) {
  const options = { dir: 'build-web', host: '127.0.0.1', port: 8080 };
  for (let i = 0; i < argv.length; i += 2) {
    const [flag, value] = [argv[i], argv[i + 1]];
    if (value === undefined) throw new Error(`${flag} needs a value`);
    if (flag === '--dir') options.dir = value;
    else if (flag === '--host') options.host = value;
    else if (flag === '--port') options.port = Number(value);
    else throw new Error(`unknown option '${flag}'`);
  }
  if (!Number.isInteger(options.port) || options.port < 0 || options.port > 65535) {
    throw new Error('--port: expected 0 to 65535');
  }
  return options;
}

// The real path of the file the URL names inside root, or null.
export function resolveInside(root, urlPath) {
  let decoded;
  try {
    decoded = decodeURIComponent(urlPath.split('?')[0].split('#')[0]);
  } catch {
    return null;
  }
  if (decoded.includes('\0')) return null;
  if (decoded.endsWith('/')) decoded += 'index.html';
  const candidate = path.resolve(root, '.' + path.posix.normalize('/' + decoded));
  let real;
  try {
    real = fs.realpathSync(candidate);
  } catch {
    return null;
  }
  if (real !== root && !real.startsWith(root + path.sep)) return null;
  if (!fs.statSync(real).isFile()) return null;
  return real;
}

function serve(root, request, response, onSent) {
  if (request.method !== 'GET' && request.method !== 'HEAD') {
    response.writeHead(405, { Allow: 'GET, HEAD' }).end();
    return;
  }
  const file = resolveInside(root, request.url || '/');
  if (!file) {
    response.writeHead(404, { 'Content-Type': 'text/plain' }).end('not found\n');
    return;
  }
  const ext = path.extname(file);
  const headers = {
    'Content-Type': TYPES[ext] || 'application/octet-stream',
    'Cache-Control': 'no-cache',
    'X-Content-Type-Options': 'nosniff',
  };
  const gzip = COMPRESSIBLE.has(ext) && /\bgzip\b/.test(request.headers['accept-encoding'] || '');
  let body = fs.readFileSync(file);
  if (gzip) {
    body = zlib.gzipSync(body, { level: 9 });
    headers['Content-Encoding'] = 'gzip';
    headers['Vary'] = 'Accept-Encoding';
  }
  headers['Content-Length'] = body.length;
  response.writeHead(200, headers);
  response.end(request.method === 'HEAD' ? undefined : body);
  if (onSent) onSent(request.url, body.length, gzip);
}

// Starts the server; resolves to { server, url }. onSent(url, bytes, gzipped)
// hears of every file sent.
export function start({ dir, host = '127.0.0.1', port = 0, onSent = null }) {
  const root = fs.realpathSync(dir);
  const server = http.createServer((request, response) => {
    try {
      serve(root, request, response, onSent);
    } catch (error) {
      response.writeHead(500).end();
    }
  });
  return new Promise((resolve, reject) => {
    server.once('error', reject);
    server.listen(port, host, () => {
      const address = server.address();
      const shown = address.family === 'IPv6' ? `[${address.address}]` : address.address;
      resolve({ server, url: `http://${shown}:${address.port}/` });
    });
  });
}

const runDirectly = process.argv[1] && path.resolve(process.argv[1]) === new URL(import.meta.url).pathname;
if (runDirectly) {
  let options;
  try {
    options = parseArgs(process.argv.slice(2));
  } catch (error) {
    console.error(`serve-web: ${error.message}`);
    process.exit(2);
  }
  if (!fs.existsSync(path.join(options.dir, 'index.html'))) {
    console.error(`serve-web: ${options.dir}/index.html not found; build it with: make web`);
    process.exit(2);
  }
  start(options).then(({ url }) => {
    console.log(`Plenara is served at ${url} (Ctrl+C stops it)`);
  }, (error) => {
    console.error(`serve-web: cannot listen on ${options.host}:${options.port}: ${error.message}`);
    process.exit(1);
  });
}
