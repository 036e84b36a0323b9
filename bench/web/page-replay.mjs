// Times the web page's replay of picture files in Debian's chromium: for each PICTURE the
// fastest of TIMES replays on a fresh client, in milliseconds, one line each.
// Usage: node page-replay.mjs WEB_DIR TIMES PICTURE...
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import process from 'node:process';
import {launchBrowser, startServer} from '../../tests/web/browser.mjs';

const [webDir, times, ...pictures] = process.argv.slice(2);
const scratch = fs.mkdtempSync(path.join(os.tmpdir(), 'pelluma-page-replay-'));
const {origin, server} = await startServer(path.resolve(webDir), scratch);
const browser = await launchBrowser(scratch);
try {
  const page = await browser.newPage();
  await page.goto(`${origin}/`);
  await page.evaluate(() => window.pelluma.ready.then(() => true));
  for (const picture of pictures) {
    const name = path.basename(picture);
    fs.copyFileSync(picture, path.join(scratch, name));
    const ms = await page.evaluate(async (name, times) => {
      const bytes = new Uint8Array(await (await fetch(`/pictures/${name}`)).arrayBuffer());
      Module.FS.writeFile(`/${name}`, bytes);
      const best = Module.ccall('pelluma_bench_replay', 'number', ['string', 'number'], [`/${name}`, times]);
      Module.FS.unlink(`/${name}`);
      return best;
    }, name, Number(times));
    console.log(ms);
  }
} finally {
  await browser.close();
  server.close();
  fs.rmSync(scratch, {recursive: true, force: true});
}
