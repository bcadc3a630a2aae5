// The page around the game. Before the game starts it mounts the folders the game keeps across
// visits (SDL's preference path with the save, and the clip cache) on IndexedDB and reads them
// back; the game asks it to store them after each write (Module.lanecatStore). It registers the
// service worker that lets the game start offline. A test driver may give the game arguments
// (window.lanecatArgs) and files (window.lanecatFiles: path -> text) before the page loads.
'use strict';

var Module = (function () {
  const status = document.getElementById('status');
  const canvas = document.getElementById('canvas');
  const kept = ['/libsdl', '/cache'];

  canvas.addEventListener('webglcontextlost', (e) => {
    e.preventDefault();
    status.textContent = 'WebGL context lost: reload the page';
    status.hidden = false;
  });

  // One store at a time; writes made while one runs go with the next, started when it ends.
  // lanecatStores counts the stores finished, for tests that reload after a save.
  let storing = false;
  let again = false;
  function store() {
    if (storing) {
      again = true;
      return;
    }
    storing = true;
    FS.syncfs(false, (err) => {
      if (err) console.error('[error] storage: cannot store: ' + err);
      storing = false;
      m.lanecatStores++;
      if (again) {
        again = false;
        store();
      }
    });
  }

  const m = {
    canvas: canvas,
    arguments: window.lanecatArgs || [],
    lanecatStores: 0,
    lanecatStore: store,
    print: (text) => console.log(text),
    // The game's log goes to stderr, each line marked [info] or [error].
    printErr: (text) => (text.startsWith('[error]') ? console.error(text) : console.log(text)),
    setStatus: (text) => {
      status.textContent = text;
      status.hidden = !text;
    },
    onRuntimeInitialized: () => {
      status.hidden = true;
    },
    // The browser's first audio context takes a third of a second to make (its audio service
    // starts); made here, while the game downloads and compiles, it is not made in a frame.
    // The game's audio takes it as its own.
    preInit: () => {
      const Context = window.AudioContext || window.webkitAudioContext;
      if (Context) m.SDL2 = { audioContext: new Context() };
    },
    preRun: [
      () => {
        ENV.LANECAT_ASSETS = '/assets';
        ENV.LANECAT_FONT = '/fonts/NotoSansCJK-Cut.otf';
        ENV.LANECAT_FONT_INDEX = '0';
        ENV.LANECAT_CACHE_DIR = '/cache/clips';
        for (const [path, text] of Object.entries(window.lanecatFiles || {})) {
          FS.mkdirTree(path.substring(0, path.lastIndexOf('/')) || '/');
          FS.writeFile(path, text);
        }
        addRunDependency('storage');
        for (const dir of kept) {
          FS.mkdirTree(dir);
          FS.mount(IDBFS, {}, dir);
        }
        FS.syncfs(true, (err) => {
          if (err) console.error('[error] storage: cannot read back: ' + err);
          removeRunDependency('storage');
        });
      },
    ],
  };
  return m;
})();

// A page's sound may start only from a touch's end, a click or a key (on phones a touch's start
// is not enough): each of them resumes the game's audio while it waits for one. A page shown
// again resumes it too (a phone may suspend it, or interrupt it for a call, while hidden); where
// that needs a gesture, the next touch does it.
function resumeAudio() {
  const audio = Module.SDL2 && Module.SDL2.audioContext;
  if (audio && audio.state !== 'running' && audio.state !== 'closed') audio.resume().catch(() => {});
}
for (const type of ['touchend', 'pointerup', 'click', 'keydown']) {
  document.addEventListener(type, resumeAudio, { capture: true, passive: true });
}
document.addEventListener('visibilitychange', () => {
  if (!document.hidden) resumeAudio();
});
window.addEventListener('pageshow', resumeAudio);

if ('serviceWorker' in navigator && !window.lanecatNoServiceWorker) {
  window.addEventListener('load', () => {
    navigator.serviceWorker.register('sw.js').catch((err) => console.warn('service worker: ' + err));
  });
}
