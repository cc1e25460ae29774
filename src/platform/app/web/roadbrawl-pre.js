// Runs inside the game's module before main(): the save's storage and the page's view of the run.
//
// The data directory is /save/roadbrawl (XDG_DATA_HOME=/save): an in-memory file system mounted on
// the browser's IndexedDB. main() starts only once the stored files are back in memory; after that
// every safe point of the save calls Module.syncSave(), which copies the changed files to IndexedDB
// in the background. Module.saveSync counts what happened, for the page and its tests.
Module.saveSync = { done: 0, failed: 0, running: false, again: false, restored: false };

Module.syncSave = function () {
  var state = Module.saveSync;
  if (state.running) {
    state.again = true;
    return;
  }
  state.running = true;
  FS.syncfs(false, function (error) {
    state.running = false;
    if (error) {
      state.failed++;
      err('save: the browser storage refused the save (' + error + '); progress lives until the page closes');
    } else {
      state.done++;
    }
    if (state.again) {
      state.again = false;
      Module.syncSave();
    }
  });
};

// One page at a time plays a save: each page's files live in its own memory and are written back
// whole, so two pages of the same game would write over each other's save (a database of one and a
// journal of the other). The page that holds the lock plays; another one says so and does not start
// (Module.onSaveInUse). Browsers without Web Locks play in every page.
Module.preRun = Module.preRun || [];
Module.preRun.push(function () {
  ENV.XDG_DATA_HOME = '/save';
  FS.mkdir('/save');
  FS.mount(IDBFS, {}, '/save');
  addRunDependency('save-restore');
  function restore() {
    FS.syncfs(true, function (error) {
      if (error) {
        err('save: the browser storage cannot be read (' + error + '); the game starts a new save in memory');
      } else {
        Module.saveSync.restored = true;
      }
      removeRunDependency('save-restore');
    });
  }
  if (!(typeof navigator !== 'undefined' && navigator.locks)) {
    restore();
    return;
  }
  navigator.locks.request('roadbrawl-save', { ifAvailable: true }, function (lock) {
    if (!lock) {
      Module.saveSync.inUse = true;
      err('save: the game is open in another page of this browser; this one does not start');
      if (Module.onSaveInUse) Module.onSaveInUse();
      return;
    }
    restore();
    // Held for as long as the page lives.
    return new Promise(function () {});
  });
});

// The game's state as the page may read it: {started, top, racing} (game/app/PageStatus.h).
Module.status = function () {
  return JSON.parse(UTF8ToString(Module._roadbrawl_status()));
};
