// What the page's tests and its benchmark share: a static server for the page and its pictures,
// and Debian's chromium, headless, with a fresh profile and nothing fetched or updated by itself.
import fs from 'node:fs';
import http from 'node:http';
import path from 'node:path';
import process from 'node:process';
import puppeteer from 'puppeteer-core';

const types = {'.html': 'text/html', '.js': 'text/javascript', '.css': 'text/css', '.wasm': 'application/wasm'};

// Serves the files of `webDir` at / and those of `picturesDir` at /pictures/, and the paths of
// `routes` by their handlers; gives its origin and the server.
export async function startServer(webDir, picturesDir, routes = {}) {
  const server = http.createServer((request, response) => {
    const url = new URL(request.url, 'http://localhost');
    if (routes[url.pathname]) return routes[url.pathname](request, response);
    const file = url.pathname.startsWith('/pictures/')
      ? path.join(picturesDir, path.basename(url.pathname))
      : path.join(webDir, url.pathname === '/' ? 'index.html' : path.basename(url.pathname));
    fs.readFile(file, (error, data) => {
      if (error) {
        response.writeHead(404);
        response.end();
        return;
      }
      response.writeHead(200, {'Content-Type': types[path.extname(file)] || 'application/octet-stream', 'Content-Length': data.length});
      response.end(data);
    });
  });
  await new Promise(resolve => server.listen(0, '127.0.0.1', resolve));
  return {origin: `http://127.0.0.1:${server.address().port}`, server};
}

export function launchBrowser(scratch) {
  const profile = fs.mkdtempSync(path.join(scratch, 'profile-'));
  const args = ['--headless', '--disable-gpu', '--disable-quic', '--no-first-run', '--disable-background-networking',
                '--disable-component-update', '--disable-sync', `--user-data-dir=${profile}`];
  if (process.getuid && process.getuid() === 0) args.push('--no-sandbox');  // root has no sandbox
  return puppeteer.launch({executablePath: '/usr/bin/chromium', headless: true, args, protocolTimeout: 300000});
}
