// The page's side of the game's files, frames and sound; emscripten puts this script before
// the program's own (morrowhilldon.js), where it sees the program's file system.

Module.preRun = Module.preRun || [];
Module.preRun.push(function () {
  // ?pacing=timer: frames paced by a timer instead of the display (see app/WebMainLoop.h).
  var query = new URLSearchParams(location.search);
  if (query.get('pacing') === 'timer') ENV.MORROWHILLDON_WEB_PACING = 'timer';

  // SDL's data folder (the save, the settings, the account, the log) is kept in IndexedDB:
  // read before the game starts, written after every file the game must keep (persistFiles).
  FS.mkdir('/libsdl');
  FS.mount(IDBFS, {}, '/libsdl');
  addRunDependency('morrowhilldon-saved-files');
  FS.syncfs(true, function (error) {
    if (error) console.error('[web] cannot read the saved files from IndexedDB: ' + error);
    else console.log('[web] saved files read from IndexedDB');
    removeRunDependency('morrowhilldon-saved-files');
  });
});

// Called by the game (engine/resources/FileIO) after it wrote a file that must survive; one
// copy runs at a time, a request during it runs once more after it.
Module.persistFiles = (function () {
  var running = false;
  var again = false;
  function persist() {
    if (running) {
      again = true;
      return;
    }
    running = true;
    FS.syncfs(false, function (error) {
      running = false;
      if (error) console.error('[web] cannot write the saved files to IndexedDB: ' + error);
      else console.log('[web] saved files written to IndexedDB');
      if (again) {
        again = false;
        persist();
      }
    });
  }
  return persist;
})();

// Browsers start sound only after the player touched the page: the first tap, click or key
// resumes SDL's audio context.
(function () {
  function startSound() {
    var sdl = Module['SDL2'];
    if (!sdl || !sdl.audioContext) return;
    if (sdl.audioContext.state === 'suspended') {
      sdl.audioContext.resume().then(function () { console.log('[web] sound started'); });
    }
    if (sdl.audioContext.state !== 'suspended') {
      ['touchstart', 'pointerdown', 'keydown'].forEach(function (name) { document.removeEventListener(name, startSound, true); });
    }
  }
  ['touchstart', 'pointerdown', 'keydown'].forEach(function (name) { document.addEventListener(name, startSound, true); });
})();
