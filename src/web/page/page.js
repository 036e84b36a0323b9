// The web host's page side: the client area shown in the canvas, the menu bar, mouse, keys and
// the timer turned into the window's messages, boxes and file dialogs as HTML dialogs, files
// handed to and from the user, the stores in IndexedDB, ?picture= and Play. The window runs
// in pelluma.wasm (WebHost.cpp calls the `page` functions below).
'use strict';

const ClientWidth = 1024, ClientHeight = 728;
const FilesFolder = '/files';
const StoreFolder = '/store';  // IndexedDB: the palette and the recovery journal
// The largest picture file: the header and 16380 records of 8192 bytes.
const LargestPictureBytes = 8 + 16380 * 8192;
const CM_VIEWPLAY = 310;
const StoreDelayMs = 100;  // changes of a burst of messages go into IndexedDB together
const WM_MOUSEMOVE = 0x200, WM_LBUTTONDOWN = 0x201, WM_LBUTTONUP = 0x202, WM_RBUTTONDOWN = 0x204, WM_RBUTTONUP = 0x205;

const canvas = document.getElementById('client');
const context = canvas.getContext('2d', {willReadFrequently: true});
const frameImage = context.createImageData(ClientWidth, ClientHeight);

let busy = false;   // a message (or a box it shows) is in progress: nothing else is delivered
let ended = false;
let timer = null;
let captured = false;
let pointerId = null;
const handles = new Map();  // files folder path -> a File System Access handle to write it back to

let resolveReady;
const ready = new Promise(resolve => { resolveReady = resolve; });

// ---- calling the window

// `line` is the message as a line of a pelluma-cli script: a test may ask for the script of
// every message the window took (window.pellumaScript, an array). Mouse moves and timer ticks
// write no file; after anything else the store follows shortly.
async function call(name, types = [], args = [], line = null) {
  if (busy || ended) return false;
  if (line && window.pellumaScript) window.pellumaScript.push(line);
  busy = true;
  try {
    return await Module.ccall(name, 'number', types, args, {async: true});
  } finally {
    busy = false;
    if (!line || !(line.startsWith('move') || line === 'timer')) {
      storeShortly();
      showChecks();
    }
  }
}
const MouseLines = {[WM_MOUSEMOVE]: 'move', [WM_LBUTTONDOWN]: 'down left', [WM_LBUTTONUP]: 'up left',
                    [WM_RBUTTONDOWN]: 'down right', [WM_RBUTTONUP]: 'up right'};
const CommandLines = {101: 'new', 102: 'open', 103: 'save', 104: 'saveas', 105: 'export', 106: 'exportfilm', 112: 'quit',
                      121: 'undo', 122: 'redo', [CM_VIEWPLAY]: 'play', 311: 'pace5', 312: 'pace10', 313: 'pace30'};
const mouse = (id, x, y, keys) =>
  call('pelluma_mouse', ['number', 'number', 'number', 'number'], [id, x, y, keys], `${MouseLines[id]} ${x} ${y}`);
const command = id => call('pelluma_command', ['number'], [id], `menu ${CommandLines[id]}`);
let ticks = 0;  // timer messages taken
const tick = async () => { if (await call('pelluma_timer', [], [], 'timer')) ticks++; };

// ---- the host operations WebHost.cpp calls

const page = {
  setTimer(ms) {
    clearInterval(timer);
    timer = setInterval(() => { if (!busy) tick(); }, ms);
  },
  killTimer() { clearInterval(timer); timer = null; },
  capture(on) {
    captured = on;
    if (pointerId === null) return;
    try {
      if (on) canvas.setPointerCapture(pointerId); else canvas.releasePointerCapture(pointerId);
    } catch (e) { /* the pointer is gone already */ }
  },
  setTitle(title, modified) { document.title = title.replace('[*]', modified ? '*' : ''); },
  showPixels(base, stride, x0, y0, x1, y1) {
    const heap = Module.HEAPU8, out = frameImage.data;
    for (let y = y0; y <= y1; ++y) {
      const from = base + (y * stride + x0) * 4;
      out.set(heap.subarray(from, from + (x1 - x0 + 1) * 4), (y * ClientWidth + x0) * 4);
    }
    context.putImageData(frameImage, 0, 0, x0, y0, x1 - x0 + 1, y1 - y0 + 1);
  },
  async messageBox(message, caption, question, buttons) {
    const choices = [[[text.ok, 0]], [[text.yes, 1], [text.no, 2]], [[text.yes, 1], [text.no, 2], [text.cancel, 3]]][buttons];
    const answer = await showBox(caption, message, choices);
    if (buttons) answered(['', 'answer yes', 'answer no', 'answer cancel'][answer]);
    return answer;
  },
  async fileDialog(save, initialText) {
    const chosen = await (save ? chooseSaveName(initialText) : chooseOpenFile());
    answered(chosen === null ? 'choose cancel' : `choose ${chosen}`);
    return chosen;
  },
  fileWritten(path) { handOver(path); },
  enableCommand(id, enabled) {
    if (enabled) disabledCommands.delete(id); else disabledCommands.add(id);
    for (const b of document.querySelectorAll(`.menu button[data-command="${id}"]`)) b.disabled = !enabled;
  },
  windowEnded() {
    ended = true;
    document.getElementById('frame').hidden = true;
    document.getElementById('ended').hidden = false;
  },
};

// ---- boxes

// A script answers a box before the line of the message that shows it.
function answered(line) {
  const script = window.pellumaScript;
  if (script) script.splice(Math.max(0, script.length - 1), 0, line);
}

function showBox(caption, message, buttons) {
  const box = document.getElementById('box');
  document.getElementById('box-caption').textContent = caption;
  document.getElementById('box-text').textContent = message;
  const row = document.getElementById('box-buttons');
  row.replaceChildren(...buttons.map(([label, value]) => {
    const b = document.createElement('button');
    b.textContent = label;
    b.value = String(value);
    return b;
  }));
  return new Promise(resolve => {
    // Esc answers OK in a box with only OK, and Cancel in a box that asks (as the desktop's do).
    box.oncancel = e => {
      e.preventDefault();
      box.close(buttons.length > 1 ? '3' : '0');
    };
    box.onclose = () => resolve(Number(box.returnValue || (buttons.length > 1 ? 3 : 0)));
    box.returnValue = '';
    box.showModal();
    row.firstChild.focus();
  });
}

function baseName(path) { return path.slice(path.lastIndexOf('/') + 1); }

// Each file handed in gets a folder of its own, so that it never replaces the picture open now
// (which a "Do you want to save?" may still save), even under the same name.
let filesHandedIn = 0;
async function putUserFile(name, bytes, handle) {
  const folder = `${FilesFolder}/in-${++filesHandedIn}`;
  Module.FS.mkdir(folder);
  const path = `${folder}/${baseName(name) || 'picture.qfo'}`;
  Module.FS.writeFile(path, new Uint8Array(bytes));
  if (handle) handles.set(path, handle); else handles.delete(path);
  return path;
}

async function chooseOpenFile() {
  if (window.showOpenFilePicker) {
    try {
      const [handle] = await showOpenFilePicker({types: [{description: 'pelluma pictures', accept: {'application/x-pelluma-picture': ['.qfo']}}]});
      const file = await handle.getFile();
      return putUserFile(file.name, await file.arrayBuffer(), handle);
    } catch (e) {
      return null;  // cancelled
    }
  }
  const picker = document.getElementById('picker');
  picker.value = '';
  return new Promise(resolve => {
    picker.onchange = async () => {
      const file = picker.files[0];
      resolve(file ? await putUserFile(file.name, await file.arrayBuffer()) : null);
    };
    picker.oncancel = () => resolve(null);
    picker.click();
  });
}

async function chooseSaveName(initialText) {
  const suggested = initialText.includes('*') ? '' : baseName(initialText);
  if (window.showSaveFilePicker) {
    try {
      const handle = await showSaveFilePicker({suggestedName: suggested || 'untitled.qfo'});
      const path = `${FilesFolder}/${handle.name}`;
      handles.set(path, handle);
      return path;
    } catch (e) {
      return null;
    }
  }
  const box = document.getElementById('name-box');
  const field = document.getElementById('name-field');
  document.getElementById('name-caption').textContent = text.saveAs;
  field.value = initialText;
  return new Promise(resolve => {
    box.onclose = () => {
      const name = baseName(field.value.trim());
      resolve(box.returnValue === 'ok' && name && !name.includes('*') ? `${FilesFolder}/${name}` : null);
    };
    box.returnValue = '';
    box.showModal();
    field.select();  // a typed name replaces the wildcard
  });
}

// A file the window wrote: back through its handle where there is one, else a download. A PNG
// is written uncompressed by the page's core; the browser compresses it (the pixels stay).
async function handOver(path) {
  let blob = new Blob([Module.FS.readFile(path)], {type: path.endsWith('.png') ? 'image/png' : 'application/octet-stream'});
  if (path.endsWith('.png')) blob = await compressPng(blob);
  const handle = handles.get(path);
  if (handle && handle.createWritable) {
    try {
      const writable = await handle.createWritable();
      await writable.write(blob);
      await writable.close();
      return;
    } catch (e) {
      handles.delete(path);  // not allowed to write it: a download, as without the API
    }
  }
  download(baseName(path), blob);
}

async function compressPng(blob) {
  const bitmap = await createImageBitmap(blob, {colorSpaceConversion: 'none', premultiplyAlpha: 'none'});
  const c = document.createElement('canvas');
  c.width = bitmap.width;
  c.height = bitmap.height;
  c.getContext('2d').drawImage(bitmap, 0, 0);
  return new Promise(resolve => c.toBlob(b => resolve(b || blob), 'image/png'));
}

function download(name, blob) {
  const a = document.createElement('a');
  a.href = URL.createObjectURL(blob);
  a.download = name;
  document.body.append(a);
  a.click();
  a.remove();
  setTimeout(() => URL.revokeObjectURL(a.href), 60000);
}

// ---- the stores: the folders in IndexedDB follow every change within a moment

let storing = null, storeAgain = false, storeTimer = null;
function storeShortly() {
  if (storeTimer === null) storeTimer = setTimeout(() => { storeTimer = null; storeSoon(); }, StoreDelayMs);
}
function storeSoon() {
  if (storing) {
    storeAgain = true;
    return storing;
  }
  storing = new Promise(resolve => Module.FS.syncfs(false, () => resolve())).then(() => {
    storing = null;
    if (storeAgain) {
      storeAgain = false;
      return storeSoon();
    }
  });
  return storing;
}

// ---- the menu bar and the keys

const disabledCommands = new Set();

function buildMenu() {
  const {menus, keys: accelerators} = JSON.parse(Module.UTF8ToString(Module.ccall('pelluma_menu', 'number', [], [])));
  const bar = document.getElementById('menus');
  for (const popup of menus) {
    const menu = document.createElement('div');
    menu.className = 'menu';
    const head = document.createElement('button');
    head.type = 'button';
    head.textContent = popup.text.replace(/\(?&(.)\)?/, (all, letter) => (all.startsWith('(') ? '' : letter));
    const list = document.createElement('ul');
    for (const item of popup.items) {
      const li = document.createElement('li');
      list.append(li);
      if (item.command === 0) {
        li.append(document.createElement('hr'));
        continue;
      }
      const [label, hint = ''] = item.text.split('\t');
      const b = document.createElement('button');
      b.type = 'button';
      b.dataset.command = item.command;
      b.innerHTML = '<span></span><span class="keys"></span>';
      b.firstChild.textContent = label.replace(/\(&.\)|&/, '');
      b.lastChild.textContent = hint;
      b.disabled = disabledCommands.has(item.command);
      if (item.choice) b.classList.add('choice');
      b.onclick = () => { closeMenus(); command(item.command); };
      li.append(b);
    }
    head.onclick = () => { const open = !menu.classList.contains('open'); closeMenus(); menu.classList.toggle('open', open); };
    menu.append(head, list);
    bar.append(menu);
  }
  const keys = new Map(accelerators.map(a => [a.keys.toLowerCase(), a.command]));
  document.addEventListener('keydown', e => {
    if (e.metaKey || document.querySelector('dialog[open]')) return;
    const name = [e.ctrlKey && 'ctrl', e.shiftKey && 'shift', e.altKey && 'alt', e.key.toLowerCase()].filter(Boolean).join('+');
    const commandId = keys.get(name);
    if (commandId === undefined) return;
    e.preventDefault();
    closeMenus();
    if (!disabledCommands.has(commandId)) command(commandId);
  });
  document.addEventListener('pointerdown', e => { if (!e.target.closest('.menu')) closeMenus(); });
}
// The mark of the checked item of each set of choices (the play's pace), as the window has it.
function showChecks() {
  for (const b of document.querySelectorAll('.menu button.choice'))
    b.classList.toggle('checked', !ended && Module.ccall('pelluma_command_checked', 'number', ['number'], [Number(b.dataset.command)]) !== 0);
}

function closeMenus() { for (const m of document.querySelectorAll('.menu.open')) m.classList.remove('open'); }

// ---- the mouse: client coordinates, 16-bit, also outside the canvas while captured

function clientPoint(e) {
  const r = canvas.getBoundingClientRect();
  const clamp = v => Math.max(-32768, Math.min(32767, Math.floor(v)));
  return [clamp((e.clientX - r.left) * ClientWidth / r.width), clamp((e.clientY - r.top) * ClientHeight / r.height)];
}
const keysOf = e => (e.buttons & 1) | (e.buttons & 2);  // MK_LBUTTON, MK_RBUTTON

// The buttons whose press the window took and whose release it has not: a release that came
// while a box was open is delivered before the next mouse message, as the desktop does.
let held = 0;
async function releaseLost(e) {
  for (const [bit, id] of [[1, WM_LBUTTONUP], [2, WM_RBUTTONUP]])
    if ((held & bit) && !(e.buttons & bit) && (await mouse(id, ...clientPoint(e), keysOf(e)))) held &= ~bit;
}
const buttonBit = e => (e.button === 0 ? 1 : e.button === 2 ? 2 : 0);

function wireMouse() {
  canvas.addEventListener('contextmenu', e => e.preventDefault());
  canvas.addEventListener('pointerdown', e => {
    pointerId = e.pointerId;
    canvas.setPointerCapture(e.pointerId);  // moves and releases outside the canvas still come
  });
  // Mouse events (not pointer events) come for every button, also the second one held.
  canvas.addEventListener('mousedown', async e => {
    const bit = buttonBit(e);
    if (!bit) return;
    e.preventDefault();
    await releaseLost(e);
    if (await mouse(bit === 1 ? WM_LBUTTONDOWN : WM_RBUTTONDOWN, ...clientPoint(e), keysOf(e))) held |= bit;
  });
  document.addEventListener('mouseup', async e => {
    const bit = buttonBit(e);
    if (!bit || (e.target !== canvas && !captured && !(held & bit))) return;
    if (await mouse(bit === 1 ? WM_LBUTTONUP : WM_RBUTTONUP, ...clientPoint(e), keysOf(e))) held &= ~bit;
  });
  document.addEventListener('mousemove', async e => {
    if (e.target !== canvas && !captured && !held) return;
    await releaseLost(e);
    mouse(WM_MOUSEMOVE, ...clientPoint(e), keysOf(e));
  });
}

// ---- pictures handed to the page: a dropped file, ?picture=

function wireDrop() {
  document.addEventListener('dragover', e => e.preventDefault());
  document.addEventListener('drop', async e => {
    e.preventDefault();
    const file = e.dataTransfer.files[0];
    if (!file || busy || ended) return;
    const path = await putUserFile(file.name, await file.arrayBuffer());
    call('pelluma_open', ['string'], [path]);
  });
}

// The picture at `url` into the files folder: its path, or the reason it cannot be had. A file
// larger than the largest picture is refused as soon as that shows, before the rest comes.
async function fetchPicture(url) {
  let response;
  try {
    response = await fetch(url);
  } catch (e) {
    return {error: text.cannotFetch(url, e.message)};
  }
  if (!response.ok) return {error: text.cannotFetch(url, text.serverAnswers(response.status, response.statusText))};
  const tooLarge = {error: text.tooLarge(url, LargestPictureBytes)};
  if (Number(response.headers.get('Content-Length')) > LargestPictureBytes) {
    response.body.cancel();
    return tooLarge;
  }
  const reader = response.body.getReader();
  const parts = [];
  let size = 0;
  for (;;) {
    let chunk;
    try {
      chunk = await reader.read();
    } catch (e) {
      return {error: text.cannotFetch(url, e.message)};
    }
    if (chunk.done) break;
    size += chunk.value.length;
    if (size > LargestPictureBytes) {
      reader.cancel();
      return tooLarge;
    }
    parts.push(chunk.value);
  }
  const bytes = new Uint8Array(size);
  let at = 0;
  for (const p of parts) { bytes.set(p, at); at += p.length; }
  let name = 'picture.qfo';
  try { name = decodeURIComponent(baseName(new URL(url, location.href).pathname)) || name; } catch (e) { /* keep */ }
  return {path: await putUserFile(name, bytes)};
}

// ---- Play: the window's own View ▸ Play Painting, on the window's timer; over when the window says so

async function play() {
  if (!await command(CM_VIEWPLAY)) return;
  while (!ended && Module.ccall('pelluma_playing', 'number', [], [])) await new Promise(r => setTimeout(r, 10));
}

// ---- the palette: kept in the store whenever the tab is hidden, imported and exported

// A write into the store waits for IndexedDB (fsync), so this is a call that may unwind.
async function storePalette() {
  const at = await call('pelluma_store_palette');
  return at ? Module.UTF8ToString(at) : '';
}

function buildPaletteMenu() {
  const menu = document.createElement('div');
  menu.className = 'menu';
  menu.id = 'palette-menu';
  menu.innerHTML = '<button type="button"></button><ul><li><button type="button"></button></li><li><button type="button"></button></li></ul>';
  const [head, importItem, exportItem] = menu.querySelectorAll('button');
  head.textContent = text.palette;
  importItem.textContent = text.importPalette;
  exportItem.textContent = text.exportPalette;
  head.onclick = () => { const open = !menu.classList.contains('open'); closeMenus(); menu.classList.toggle('open', open); };
  exportItem.onclick = async () => {
    closeMenus();
    if (busy || ended) return;
    const path = await storePalette();
    if (path) download('palette.pen', new Blob([Module.FS.readFile(path)]));
  };
  importItem.onclick = async () => {
    closeMenus();
    if (busy || ended) return;
    const picker = document.createElement('input');
    picker.type = 'file';
    picker.accept = '.pen';
    picker.onchange = async () => {
      const file = picker.files[0];
      if (!file || busy || ended) return;
      busy = true;
      try {
        if (Module.ccall('pelluma_modified', 'number', [], [])) {
          await showBox(text.palette, text.saveFirst, [[text.ok, 0]]);
          return;
        }
        // The window reads its palette as it starts: it ends, the file takes the palette's
        // place, and the page starts afresh.
        const bytes = new Uint8Array(await file.arrayBuffer());
        const path = Module.UTF8ToString(Module.ccall('pelluma_palette_path', 'number', [], []));
        busy = false;
        await call('pelluma_end_session');
        busy = true;
        Module.FS.mkdirTree(path.slice(0, path.lastIndexOf('/')));
        Module.FS.writeFile(path, bytes);
        await storeSoon();
        location.reload();
      } finally {
        busy = false;
      }
    };
    picker.click();
  };
  document.getElementById('menus').append(menu);
}

// ---- the page's own texts: Japanese for a Japanese browser, as the window's

const japanese = (navigator.language || '').toLowerCase().startsWith('ja');
const text = japanese ? {
  ok: 'OK', yes: 'はい', no: 'いいえ', cancel: 'キャンセル', play: '▶ 再生', palette: 'パレット',
  importPalette: 'パレットの読み込み…', exportPalette: 'パレットの書き出し',
  saveFirst: '先に絵を保存してください。パレットを読み込むと、ウィンドウは新しく始まります。',
  saveAs: '名前を付けて保存', fileName: 'ファイル名:', openCaption: '絵を開く',
  cannotFetch: (url, why) => `${url} の絵を取得できません: ${why}`,
  serverAnswers: (status, statusText) => `サーバーの応答は ${status} ${statusText} です`,
  tooLarge: (url, limit) => `${url} の絵は、絵の大きさの上限 (${limit} バイト) を超えています。`,
  ended: 'pelluma は終了しました。', again: 'もう一度始める',
  otherTab: 'pelluma はこのブラウザの別のタブで開いています。そちらをお使いください。',
} : {
  ok: 'OK', yes: 'Yes', no: 'No', cancel: 'Cancel', play: '▶ Play', palette: 'Palette',
  importPalette: 'Import palette.pen…', exportPalette: 'Export palette.pen',
  saveFirst: 'Save the picture first: importing a palette starts the window afresh.',
  saveAs: 'Save As', fileName: 'File name:', openCaption: 'Open picture',
  cannotFetch: (url, why) => `The picture ${url} cannot be fetched: ${why}.`,
  serverAnswers: (status, statusText) => `the server answers ${status} ${statusText}`,
  tooLarge: (url, limit) => `The picture ${url} is larger than any picture can be (${limit} bytes).`,
  ended: 'pelluma has ended.', again: 'Start again',
  otherTab: 'pelluma is open in another tab of this browser: use that one.',
};

function translatePage() {
  document.documentElement.lang = japanese ? 'ja' : 'en';
  document.getElementById('play').textContent = text.play;
  document.getElementById('name-label').textContent = text.fileName;
  document.getElementById('name-ok').textContent = text.ok;
  document.getElementById('name-cancel').textContent = text.cancel;
  document.getElementById('ended-text').textContent = text.ended;
  document.getElementById('ended-again').textContent = text.again;
}

// ---- start

function clientPixels() {
  return new Uint8Array(context.getImageData(0, 0, ClientWidth, ClientHeight).data.buffer);
}

// One window per browser profile: the store is the window's, as the desktop's journal folder is
// each window's own; a second tab would write its own copy of the store over the first's.
function holdTheStore() {
  if (!navigator.locks) return Promise.resolve(true);
  return new Promise(resolve => {
    navigator.locks.request('pelluma-store', {ifAvailable: true}, lock => {
      resolve(lock !== null);
      return lock ? new Promise(() => {}) : null;  // held while the page lives
    });
  });
}

async function start() {
  if (!(await holdTheStore())) {
    await showBox('pelluma', text.otherTab, [[text.ok, 0]]);
    page.windowEnded();
    resolveReady();
    return;
  }
  const FS = Module.FS;
  FS.mkdir(FilesFolder);
  translatePage();
  buildMenu();
  buildPaletteMenu();
  wireMouse();
  wireDrop();
  const url = new URLSearchParams(location.search).get('picture');
  const fetched = url ? await fetchPicture(url) : {};
  await (async () => {
    busy = true;
    try {
      await Module.ccall('pelluma_start', 'number', ['string'], [fetched.path || ''], {async: true});
    } finally {
      busy = false;
    }
  })();
  if (fetched.error && !ended) {
    busy = true;
    await showBox(text.openCaption, fetched.error, [[text.ok, 0]]);
    busy = false;
  }
  showChecks();
  const playButton = document.getElementById('play');
  playButton.disabled = false;
  playButton.onclick = () => play();
  // The tab going away: no question, unsaved work stays in the journal, the palette is kept.
  addEventListener('pagehide', () => {
    if (!ended && !busy) call('pelluma_end_session').then(() => storeSoon());
  });
  addEventListener('pageshow', e => { if (e.persisted && ended) location.reload(); });
  document.addEventListener('visibilitychange', () => {
    if (document.visibilityState === 'hidden' && !ended && !busy) storePalette();
  });
  // Up means the strip drawn too, which the first timer tick after the first repaint does.
  for (const seen = ticks; ticks === seen && timer !== null && !ended;) await new Promise(r => setTimeout(r, 10));
  await storeSoon();
  resolveReady();
}

var Module = {
  page,
  noInitialRun: true,
  print: text => console.log(text),
  printErr: text => console.error(text),
  preRun: [() => {
    const FS = Module.FS;
    FS.mkdir(StoreFolder);
    FS.mount(Module.IDBFS, {}, StoreFolder);
    Module.ENV.XDG_CONFIG_HOME = `${StoreFolder}/config`;
    Module.ENV.XDG_STATE_HOME = `${StoreFolder}/state`;
    Module.ENV.HOME = StoreFolder;
    Module.ENV.LANG = japanese ? 'ja_JP.UTF-8' : 'en_US.UTF-8';  // the window's language
    Module.addRunDependency('store');
    FS.syncfs(true, () => Module.removeRunDependency('store'));
  }],
  onRuntimeInitialized: () => { start(); },
};

// The test hook: ready once the window is up and any ?picture= replayed; the client as RGBA.
window.pelluma = {ready, clientPixels, play, stored: () => storeSoon()};
