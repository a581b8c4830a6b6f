// The page around the game: loading bar, pixel ratio cap, saves on IndexedDB, sound on the first
// touch, page visibility, and the offline cache. The game's arguments come from ?args=...
'use strict';

// A 3x phone would draw nine times the pixels of a 1x screen; two is sharp enough and smooth.
const kMaxPixelRatio = 2;
const realPixelRatio = window.devicePixelRatio || 1;
Object.defineProperty(window, 'devicePixelRatio', { get: () => Math.min(realPixelRatio, kMaxPixelRatio) });

const kSaveFolder = '/save';
const params = new URLSearchParams(location.search);
const bar = document.querySelector('#loading > div');
const message = document.getElementById('message');

// Copies the save folder to IndexedDB; a copy asked for while one runs follows it.
let syncing = false, syncAgain = false;
function persistSaves() {
  if (syncing) { syncAgain = true; return; }
  syncing = Module.savesInFlight = true;
  FS.syncfs(false, (error) => {
    syncing = false;
    if (error) console.warn('saves: cannot write to IndexedDB: ' + error);
    else Module.savesWritten++;
    if (syncAgain) { syncAgain = false; persistSaves(); } else Module.savesInFlight = false;
  });
}

var Module = {
  canvas: document.getElementById('canvas'),
  arguments: (params.get('args') || '').split(' ').filter((a) => a.length > 0),
  printLines: [],
  print(text) { Module.printLines.push(text); console.log(text); },
  printErr(text) { Module.printLines.push(text); console.warn(text); },
  persistSaves,
  savesWritten: 0,
  preRun: [() => {
    // Files handed over before the start (the browser tests' input scripts).
    for (const [file, text] of Object.entries(window.gulpwoodFiles || {})) {
      FS.mkdirTree(file.substring(0, file.lastIndexOf('/')) || '/');
      FS.writeFile(file, text);
    }
    // prefs.db lives in IndexedDB between visits: mounted and read back before main opens it.
    ENV.XDG_DATA_HOME = kSaveFolder;
    FS.mkdir(kSaveFolder);
    FS.mount(FS.filesystems.IDBFS, {}, kSaveFolder);
    Module.addRunDependency('saves');
    FS.syncfs(true, (error) => {
      if (error) console.warn('saves: cannot read IndexedDB: ' + error);
      Module.removeRunDependency('saves');
    });
  }],
  setStatus(text) {
    const m = text.match(/\((\d+(\.\d+)?)\/(\d+)\)/);
    if (m) bar.style.width = (100 * m[1] / m[3]) + '%';
  },
  onRuntimeInitialized() {
    bar.style.width = '100%';
    document.getElementById('loading').classList.add('done');
  },
  onAbort(what) { message.textContent = 'The game stopped: ' + what; },
  onGameExit(code) { Module.exitCode = code; },
};
if (!document.createElement('canvas').getContext('webgl2')) {
  message.textContent = 'This browser has no WebGL 2; the game needs it.';
}

// The game's state as its dump has it, for tests and the curious: JSON text.
window.gulpwoodState = () => JSON.parse(Module.UTF8ToString(Module._gw_state()));

// Browsers keep sound off until the player touches the page; the first touch starts it.
function resumeSound() {
  const contexts = (typeof AL !== 'undefined' && AL.contexts) ? Object.values(AL.contexts) : [];
  for (const c of contexts) if (c && c.audioCtx && c.audioCtx.state !== 'running') c.audioCtx.resume();
}
for (const type of ['touchstart', 'touchend', 'mousedown', 'keydown'])
  window.addEventListener(type, resumeSound, { capture: true, passive: true });

// A phone may end a hidden page without another frame: saving happens now, not next frame.
document.addEventListener('visibilitychange', () => {
  if (Module._gw_page_hidden) Module._gw_page_hidden(document.visibilityState === 'hidden' ? 1 : 0);
});

if ('serviceWorker' in navigator && !params.has('no-offline'))
  navigator.serviceWorker.register('sw.js').catch((e) => console.warn('offline play unavailable: ' + e));
