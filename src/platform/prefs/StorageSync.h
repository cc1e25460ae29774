#pragma once
// Storage that outlasts the process. Natively the data directory is on the disk and every write
// lands there, so there is nothing to do. In the page the data directory is a file system in memory
// (IndexedDB-backed, mounted by the page before the game starts): SyncStorage() starts copying the
// files that changed into the browser's IndexedDB and returns at once; the page runs on while the
// browser writes, and a sync asked for meanwhile follows when that one ends.
namespace engine {

void SyncStorage();

}  // namespace engine
