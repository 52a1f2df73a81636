// The save directory of the browser build (joined to the module with --pre-js).
//
// The module's file system lives in memory; the save directory is mounted from IndexedDB
// (emscripten's IDBFS), so SaveStore reads and writes it as a plain folder, with the same file,
// keys and write-then-rename as on a desktop. Before main() runs, the stored files are copied
// in; after every save, SaveStore asks for the folder to be copied out. One copy out is one
// IndexedDB transaction, which commits whole or not at all, so a closed tab leaves the old or
// the new file, never a mix. Copies run one at a time, in order.
Module['preRun'] = [].concat(Module['preRun'] || []);
Module['preRun'].push(function () {
  var dir = '/save';
  var file = dir + '/qzdt.json';
  var saves = Module['rrSaves'] = {
    dir: dir,
    loaded: false,   // the stored files are in (or there were none, or storage failed)
    busy: false,     // a copy out is running
    again: false,    // another save came while it ran
    error: null,     // why the browser's storage is not used, if it is not
    loadedText: null // the save file as it was when the page started
  };
  // Read the save file as it is now in the module ("" when there is none).
  saves.read = function () {
    try { return FS.readFile(file, { encoding: 'utf8' }); } catch (e) { return ''; }
  };
  saves.persist = function () {
    if (saves.error) return;
    if (saves.busy) { saves.again = true; return; }
    saves.busy = true;
    FS.syncfs(false, function done(e) {
      if (e) err('save storage: could not store ' + dir + ': ' + e);
      if (saves.again) {
        saves.again = false;
        FS.syncfs(false, done);
      } else {
        saves.busy = false;
      }
    });
  };
  ENV['RAGDOLL_RAILS_SAVE_DIR'] = dir;
  FS.mkdir(dir);
  try {
    FS.mount(IDBFS, {}, dir);
  } catch (e) {
    saves.error = String(e);
    saves.loaded = true;
    err('save storage: no IndexedDB (' + e + '); saves last until the page closes');
    return;
  }
  addRunDependency('rr-saves');
  FS.syncfs(true, function (e) {
    if (e) {
      saves.error = String(e);
      err('save storage: IndexedDB unavailable (' + e + '); saves last until the page closes');
    }
    saves.loadedText = saves.read();
    saves.loaded = true;
    removeRunDependency('rr-saves');
  });
});
