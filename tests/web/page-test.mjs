// The web page in a real browser (Debian's chromium, headless, driven by puppeteer-core): pictures
// opened by ?picture= show exactly the pixels `pelluma-cli render` paints; strokes painted with
// real mouse events save the file `pelluma-cli run-script` saves from the same events; Play ends
// on the picture; a damaged picture and a missing one give their boxes; a tab closed unsaved
// offers its picture back.
//
// Usage: node page-test.mjs WEB_DIR PELLUMA_CLI WRITE_TEST_PICTURES SCRATCH [--screenshot PNG]
// (PELLUMA_WEB_PICTURES=N, at least 3, opens fewer random pictures while working on the page)
// (--screenshot: the page with the strokes painted by the mouse test)
import {execFileSync} from 'node:child_process';
import fs from 'node:fs';
import path from 'node:path';
import process from 'node:process';
import zlib from 'node:zlib';
import {launchBrowser, startServer} from './browser.mjs';

const [webDir, cli, writePictures, scratch] = process.argv.slice(2, 6).map(p => path.resolve(p));
const screenshotAt = process.argv.indexOf('--screenshot');
const screenshot = screenshotAt > 0 ? process.argv[screenshotAt + 1] : null;
const Width = 1024, Height = 728, StripTop = 508;
const RandomPictures = Number(process.env.PELLUMA_WEB_PICTURES || 20);

let failures = 0;
function check(ok, what) {
  console.log(`${ok ? 'ok' : 'FAIL'} ${what}`);
  if (!ok) failures++;
}

// ---- the pictures and what pelluma-cli makes of them

const pictures = path.join(scratch, 'pictures');
fs.rmSync(scratch, {recursive: true, force: true});
fs.mkdirSync(pictures, {recursive: true});
execFileSync(writePictures, [pictures, String(RandomPictures)]);
const bytes = fs.readFileSync(path.join(pictures, 'random-0.qfo'));
fs.writeFileSync(path.join(pictures, 'damaged.qfo'), bytes.subarray(0, 4000));

// The canvas rows of a replay as RGB, from pelluma-cli's PPM.
function renderRows(picture) {
  const out = path.join(scratch, `${path.basename(picture)}.ppm`);
  execFileSync(cli, ['render', picture, out]);
  const ppm = fs.readFileSync(out);
  let at = 0;
  for (let fields = 0; fields < 4; ++at) if (ppm[at] === 0x0a || ppm[at] === 0x20) fields++;
  return ppm.subarray(at);
}

// The pixels of an 8-bit RGB or RGBA PNG as RGB rows.
function pngRows(png) {
  let at = 8, width = 0, height = 0, type = 0;
  const idat = [];
  while (at < png.length) {
    const length = png.readUInt32BE(at), kind = png.toString('latin1', at + 4, at + 8);
    const data = png.subarray(at + 8, at + 8 + length);
    if (kind === 'IHDR') [width, height, type] = [data.readUInt32BE(0), data.readUInt32BE(4), data[9]];
    if (kind === 'IDAT') idat.push(data);
    at += 12 + length;
  }
  const channels = type === 6 ? 4 : 3, stride = width * channels;
  const raw = zlib.inflateSync(Buffer.concat(idat));
  const rows = Buffer.alloc(stride * height), rgb = Buffer.alloc(width * height * 3);
  for (let y = 0; y < height; ++y) {
    const filter = raw[y * (stride + 1)], line = raw.subarray(y * (stride + 1) + 1, (y + 1) * (stride + 1));
    for (let i = 0; i < stride; ++i) {
      const a = i >= channels ? rows[y * stride + i - channels] : 0, b = y ? rows[(y - 1) * stride + i] : 0;
      const c = i >= channels && y ? rows[(y - 1) * stride + i - channels] : 0;
      const p = a + b - c, pa = Math.abs(p - a), pb = Math.abs(p - b), pc = Math.abs(p - c);
      const predicted = [0, a, b, (a + b) >> 1, pa <= pb && pa <= pc ? a : pb <= pc ? b : c][filter];
      rows[y * stride + i] = (line[i] + predicted) & 255;
    }
  }
  for (let p = 0; p < width * height; ++p) rows.copy(rgb, p * 3, p * channels, p * channels + 3);
  return {width, height, rgb};
}

// The page's canvas rows as RGB.
function canvasRows(rgba) {
  const rgb = Buffer.alloc(Width * StripTop * 3);
  for (let i = 0, o = 0; i < Width * StripTop * 4; i += 4) {
    rgb[o++] = rgba[i];
    rgb[o++] = rgba[i + 1];
    rgb[o++] = rgba[i + 2];
  }
  return rgb;
}

// The page's files are small enough to load at once.
{
  const files = fs.readdirSync(webDir).map(f => fs.readFileSync(path.join(webDir, f)));
  const total = files.reduce((n, b) => n + b.length, 0);
  const gzipped = files.reduce((n, b) => n + zlib.gzipSync(b, {level: 9}).length, 0);
  console.log(`  page files: ${total} bytes, ${gzipped} gzipped`);
  check(total < 1.5e6 && gzipped < 500e3, 'the page files are under 1.5 MB, under 500 KB gzipped');
}

// ---- the server and the browser

// A picture larger than the record limit allows, sent in pieces without saying its length, its
// last piece held back for a while: the page must refuse it before it has all come.
const LargestPictureBytes = 8 + 16380 * 8192, HugeBytes = LargestPictureBytes + 4 * 8192;
let hugeSent = 0;
function sendHuge(request, response) {
  response.writeHead(200, {'Content-Type': 'application/octet-stream'});
  const piece = Buffer.alloc(1 << 20);
  const send = (upTo, then) => {
    while (hugeSent < upTo && !response.destroyed) {
      const n = Math.min(piece.length, upTo - hugeSent);
      hugeSent += n;
      if (!response.write(piece.subarray(0, n))) return response.once('drain', () => send(upTo, then));
    }
    then();
  };
  const last = () => { if (!response.destroyed) send(HugeBytes, () => response.end()); };
  send(LargestPictureBytes + 8192, () => setTimeout(last, 20000));
}

const {origin, server} = await startServer(webDir, pictures, {'/huge.qfo': sendHuge});
const browser = await launchBrowser(scratch);

async function openPage(context, query = '', {fileSystemAccess = false, script = false} = {}) {
  const page = await context.newPage();
  if (script) await page.evaluateOnNewDocument(() => { window.pellumaScript = []; });
  await page.setViewport({width: 1100, height: 840});
  page.on('pageerror', e => { console.log(`page error: ${e.message}`); failures++; });
  // Downloads stand in for the File System Access API, which a headless browser cannot answer.
  if (!fileSystemAccess) await page.evaluateOnNewDocument(() => { delete window.showSaveFilePicker; delete window.showOpenFilePicker; });
  await page.goto(`${origin}/${query}`);
  return page;
}
const ready = page => page.evaluate(() => window.pelluma.ready.then(() => true));
const pixels = async page => Buffer.from(await page.evaluate(() => Array.from(window.pelluma.clientPixels())));
async function boxShown(page) {
  await page.waitForFunction(() => document.getElementById('box').open, {timeout: 30000});
  return page.evaluate(() => ({caption: document.getElementById('box-caption').textContent,
                              text: document.getElementById('box-text').textContent,
                              buttons: [...document.querySelectorAll('#box-buttons button')].map(b => b.textContent)}));
}
const answer = (page, label) => page.evaluate(l => [...document.querySelectorAll('#box-buttons button')].find(b => b.textContent === l).click(), label);

// A fresh browser context whose downloads land in scratch/`folder`.
async function downloadingContext(folder) {
  const context = await browser.createBrowserContext();
  const downloads = path.join(scratch, folder);
  fs.mkdirSync(downloads, {recursive: true});
  const cdp = await browser.target().createCDPSession();
  await cdp.send('Browser.setDownloadBehavior', {behavior: 'allow', downloadPath: downloads, browserContextId: context.id});
  return {context, downloads};
}

// Answers the page's Save As box with `name`.
async function nameFile(page, name) {
  await page.waitForFunction(() => document.getElementById('name-box').open);
  await page.evaluate(n => {
    document.getElementById('name-field').value = n;
    document.getElementById('name-ok').click();
  }, name);
}

// The path of a download once it is whole.
async function downloaded(folder, name) {
  const file = path.join(folder, name);
  for (let i = 0; i < 200 && !fs.existsSync(file); ++i) await new Promise(r => setTimeout(r, 50));
  return file;
}

// A drag with `button` through client points; the first is the press, the last the release.
async function drag(page, button, points) {
  const [left, top] = await page.evaluate(() => {
    const r = document.getElementById('client').getBoundingClientRect();
    return [r.left, r.top];
  });
  const at = ([x, y]) => page.mouse.move(left + x, top + y);
  await at(points[0]);
  await page.mouse.down({button});
  for (const p of points.slice(1)) await at(p);
  await page.mouse.up({button});
}

async function paintStrokes(page) {
  const pause = () => new Promise(r => setTimeout(r, 120));  // a timer tick redraws the strip
  const line = (x0, y0, x1, y1, n) => Array.from({length: n + 1}, (_, i) => [Math.round(x0 + (x1 - x0) * i / n), Math.round(y0 + (y1 - y0) * i / n)]);
  await drag(page, 'left', line(60, 60, 500, 300, 30));
  await pause();
  await drag(page, 'left', [[3 * 30 + 12, StripTop + 10]]);  // a tube chosen
  await pause();
  await drag(page, 'left', [...line(100, 400, -40, 450, 12), ...line(-40, 450, 200, 480, 12)]);  // out and back
  await pause();
  await drag(page, 'left', line(5 * 30 + 12, StripTop + 40, 5 * 30 + 12, StripTop + 90, 10));  // a level
  await pause();
  await drag(page, 'right', line(700, 100, 900, 350, 20));  // the mixture
  await pause();
  await drag(page, 'right', [[7 * 30 + 12, StripTop + 10], ...line(7 * 30 + 12, StripTop, 600, 300, 15)]);  // out of the strip
  await pause();
  // The second button pressed during a drag is not another stroke.
  const [left, top] = await page.evaluate(() => {
    const r = document.getElementById('client').getBoundingClientRect();
    return [r.left, r.top];
  });
  await page.mouse.move(left + 800, top + 60);
  await page.mouse.down({button: 'left'});
  for (const [x, y] of line(800, 60, 950, 200, 8)) await page.mouse.move(left + x, top + y);
  await page.mouse.down({button: 'right'});
  for (const [x, y] of line(950, 200, 1000, 400, 8)) await page.mouse.move(left + x, top + y);
  await page.mouse.up({button: 'right'});
  await page.mouse.up({button: 'left'});
  await pause();
}

try {
  // Pictures opened from a link: the canvas rows are pelluma-cli's, byte for byte.
  for (let k = 0; k < RandomPictures; ++k) {
    const context = await browser.createBrowserContext();
    const page = await openPage(context, `?picture=/pictures/random-${k}.qfo`);
    await ready(page);
    const same = canvasRows(await pixels(page)).equals(renderRows(path.join(pictures, `random-${k}.qfo`)));
    check(same, `random picture ${k} opened by ?picture= shows the replay's pixels`);
    if (k === 4) {
      // On a screen of two device pixels to the pixel every client pixel is a sharp 2 × 2 block.
      await page.setViewport({width: 1100, height: 840, deviceScaleFactor: 2});
      const box = await page.evaluate(() => { const r = document.getElementById('client').getBoundingClientRect(); return [r.left, r.top]; });
      const shot = pngRows(Buffer.from(await page.screenshot({clip: {x: box[0], y: box[1], width: Width, height: Height}})));
      const client = await pixels(page);
      let blocks = shot.width === 2 * Width && shot.height === 2 * Height;
      for (let y = 0; blocks && y < 2 * Height; ++y)
        for (let x = 0; x < 2 * Width; ++x) {
          const from = ((y >> 1) * Width + (x >> 1)) * 4, to = (y * 2 * Width + x) * 3;
          if (shot.rgb[to] !== client[from] || shot.rgb[to + 1] !== client[from + 1] || shot.rgb[to + 2] !== client[from + 2]) {
            blocks = false;
            break;
          }
        }
      check(blocks, `random picture ${k} at two device pixels a pixel: exact 2 × 2 blocks`);
    }
    if (k === 3) {
      // The film begins on the erased canvas and ends on the picture.
      const first = await page.evaluate(() => {
        const ended = window.pelluma.play();
        const rows = window.pelluma.clientPixels().slice(0, 1024 * 508 * 4);
        return ended.then(() => Array.from(rows));
      });
      const expected = renderRows(path.join(pictures, `random-${k}.qfo`));
      check(canvasRows(first).every(v => v === 255) && canvasRows(await pixels(page)).equals(expected) &&
            !expected.every(v => v === 255), `Play of random picture ${k} begins on white and ends on the picture`);
    }
    await context.close();
  }

  // A damaged picture and a missing one: a box says so, and the window starts empty.
  for (const [query, expected] of [['pictures/damaged.qfo', 'damaged'], ['pictures/missing.qfo', 'cannot be fetched'],
                                   ['huge.qfo', 'larger than any picture']]) {
    const context = await browser.createBrowserContext();
    const page = await openPage(context, `?picture=/${query}`);
    const box = await boxShown(page);
    console.log(`  box: ${box.caption}: ${box.text}`);
    check(box.buttons.join() === 'OK' && (expected === 'damaged' || box.text.includes(expected)), `${query} gives a box`);
    if (query === 'huge.qfo') check(hugeSent < HugeBytes, `the picture too large is refused before it has all come (${hugeSent} of ${HugeBytes} bytes sent)`);
    await answer(page, 'OK');
    await ready(page);
    check(canvasRows(await pixels(page)).every(v => v === 255), `after ${query} the canvas is white`);
    await context.close();
  }

  // A picture dropped onto the page opens as Open opens it.
  {
    const context = await browser.createBrowserContext();
    const page = await openPage(context);
    await ready(page);
    await page.evaluate(async () => {
      const bytes = await (await fetch('/pictures/random-0.qfo')).arrayBuffer();
      const data = new DataTransfer();
      data.items.add(new File([bytes], 'random-0.qfo'));
      document.getElementById('client').dispatchEvent(new DragEvent('drop', {dataTransfer: data, bubbles: true, cancelable: true}));
    });
    await page.waitForFunction(() => document.title.startsWith('random-0'), {timeout: 10000}).catch(() => {});
    fs.writeFileSync(path.join(scratch, 'default-palette.pen'), Buffer.from(await page.evaluate(async () =>
      Array.from(Module.FS.readFile(Module.UTF8ToString(await Module.ccall('pelluma_store_palette', 'number', [], [], {async: true})))))));
    check(canvasRows(await pixels(page)).equals(renderRows(path.join(pictures, 'random-0.qfo'))) &&
          (await page.title()).startsWith('random-0'), 'a picture dropped onto the page opens');
    // File ▸ Open (Ctrl+O) asks the browser for the file.
    await page.evaluate(() => { document.title = ''; });
    const [chooser] = await Promise.all([page.waitForFileChooser(), page.keyboard.down('Control').then(() => page.keyboard.press('o'))]);
    await page.keyboard.up('Control');
    await chooser.accept([path.join(pictures, 'random-2.qfo')]);
    await page.waitForFunction(() => document.title.startsWith('random-2'), {timeout: 10000}).catch(() => {});
    check(canvasRows(await pixels(page)).equals(renderRows(path.join(pictures, 'random-2.qfo'))), 'File ▸ Open opens the file chosen');
    await context.close();
  }

  // Strokes with real mouse events (both buttons, a tube chosen, a mixture made in the strip,
  // a drag out of the canvas and back), saved by Save As as a download: the file equals the one
  // run-script saves from the same messages (the page's timer ticks included).
  {
    const {context, downloads} = await downloadingContext('downloads');
    const page = await openPage(context, '', {script: true});
    await ready(page);
    await paintStrokes(page);
    if (screenshot) await page.screenshot({path: screenshot});
    // New on unsaved strokes asks with three answers; Esc cancels it and nothing changes.
    {
      const before = await pixels(page);
      await page.keyboard.down('Control');
      await page.keyboard.press('n');
      await page.keyboard.up('Control');
      const box = await boxShown(page);
      await page.keyboard.press('Escape');
      await page.waitForFunction(() => !document.getElementById('box').open);
      check(box.buttons.length === 3 && (await pixels(page)).equals(before) && (await page.title()).includes('*'),
            `New asks "${box.text}" with ${box.buttons.join(', ')}; Esc keeps the picture`);
    }
    // Two strokes taken back, one brought again, by the keys and the Edit menu.
    for (const key of [['z'], ['z'], ['Shift', 'z']]) {
      await page.keyboard.down('Control');
      for (const k of key) await page.keyboard.down(k);
      for (const k of key.reverse()) await page.keyboard.up(k);
      await page.keyboard.up('Control');
      await new Promise(r => setTimeout(r, 120));
    }
    await page.click('.menu:nth-child(2) > button');
    await page.click('.menu button[data-command="121"]');
    await new Promise(r => setTimeout(r, 120));
    await page.keyboard.down('Control');
    await page.keyboard.press('a');
    await page.keyboard.up('Control');
    await nameFile(page, 'painted.qfo');
    // Export Image from the menu, and the palette as it now is.
    await page.click('.menu:first-child > button');
    await page.click('.menu button[data-command="105"]');
    await nameFile(page, 'painted.png');
    await page.click('#palette-menu > button');
    await page.click('#palette-menu li:nth-child(2) button');
    const [saved, exported, palette] = await Promise.all(
      ['painted.qfo', 'painted.png', 'palette.pen'].map(name => downloaded(downloads, name)));
    const scriptFolder = path.join(scratch, 'script');
    fs.rmSync(scriptFolder, {recursive: true, force: true});
    fs.mkdirSync(scriptFolder, {recursive: true});
    const expected = path.join(scriptFolder, 'painted.qfo');
    const lines = (await page.evaluate(() => window.pellumaScript))
      .map(l => (l.startsWith('choose ') ? `choose ${path.join(scriptFolder, path.basename(l.slice(7)))}` : l));
    fs.writeFileSync(path.join(scriptFolder, 'painted.script'), `${lines.join('\n')}\n`);
    execFileSync(cli, ['run-script', 'painted.script'], {cwd: scriptFolder, env: {...process.env,
      XDG_CONFIG_HOME: path.join(scriptFolder, 'config'), XDG_STATE_HOME: path.join(scriptFolder, 'state')}, stdio: 'ignore'});
    const presses = lines.filter(l => l.startsWith('down')).length;
    check(fs.existsSync(saved) && fs.readFileSync(saved).equals(fs.readFileSync(expected)),
          `painted with the mouse (${presses} presses, undo and redo, ${lines.length} messages) and saved: run-script's file`);
    const ours = pngRows(fs.readFileSync(exported)), theirs = pngRows(fs.readFileSync(path.join(scriptFolder, 'painted.png')));
    check(ours.width === Width && ours.height === StripTop && ours.rgb.equals(theirs.rgb), 'Export Image downloads the canvas of run-script\'s export');
    check(fs.readFileSync(palette).equals(fs.readFileSync(path.join(scriptFolder, 'config', 'pelluma', 'palette.pen'))),
          'the palette exported is the one run-script leaves');
    await context.close();
  }

  // A palette imported is the window's from then on: exported again, it is the same file.
  {
    const {context, downloads} = await downloadingContext('palette-downloads');
    const page = await openPage(context);
    await ready(page);
    const imported = path.join(scratch, 'downloads', 'palette.pen');
    await page.click('#palette-menu > button');
    const [chooser] = await Promise.all([page.waitForFileChooser(), page.click('#palette-menu li:nth-child(1) button')]);
    await Promise.all([page.waitForNavigation(), chooser.accept([imported])]);
    await ready(page);
    await page.click('#palette-menu > button');
    await page.click('#palette-menu li:nth-child(2) button');
    const exported = await downloaded(downloads, 'palette.pen');
    check(fs.existsSync(exported) && fs.readFileSync(exported).equals(fs.readFileSync(imported)) &&
          !fs.readFileSync(imported).equals(fs.readFileSync(path.join(scratch, 'default-palette.pen'))),
          'a palette imported is the one exported after it');
    await context.close();
  }

  // Recovery: a tab closed without saving offers its picture back at the next visit.
  {
    const context = await browser.createBrowserContext();
    let page = await openPage(context);
    await ready(page);
    await drag(page, 'left', [[300, 200], [340, 230], [380, 220], [420, 260]]);
    await new Promise(r => setTimeout(r, 150));
    await page.evaluate(() => window.pelluma.stored());
    const before = canvasRows(await pixels(page));
    // A second tab meanwhile would write over the first one's store: it says so and stays empty.
    const second = await openPage(context);
    const other = await boxShown(second);
    await answer(second, 'OK');
    await ready(second);
    check(other.text.includes('another tab') && (await second.evaluate(() => !document.getElementById('ended').hidden)),
          'a second tab leaves the store to the first');
    await second.close();
    await page.close();
    page = await openPage(context);
    const box = await boxShown(page);
    console.log(`  box: ${box.caption}: ${box.text}`);
    await answer(page, 'Yes');
    await ready(page);
    const after = canvasRows(await pixels(page));
    if (!after.equals(before)) {
      let differ = 0;
      for (let i = 0; i < after.length; ++i) if (after[i] !== before[i]) differ++;
      console.log(`  ${differ} bytes differ, ${after.filter(v => v !== 255).length} painted after, ${before.filter(v => v !== 255).length} before`);
    }
    check(after.equals(before) && !before.every(v => v === 255),
          'a tab closed unsaved offers its picture back');
    await context.close();
  }
} finally {
  await browser.close();
  server.close();
}
console.log(failures ? `${failures} web page checks failed` : 'all web page checks passed');
process.exit(failures ? 1 : 0);
