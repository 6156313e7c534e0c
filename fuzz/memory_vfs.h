#pragma once
// A file layer for SQLite that keeps every open file in memory: a file is read
// from disk when it is first opened and written back when its last handle
// closes (a file deleted meanwhile is removed from disk). While no connection
// is open the folder holds exactly what SQLite would have left there, so code
// that renames or compares the files between connections sees the real thing;
// what is saved is SQLite's many small reads, writes, locks and syncs per
// statement. Locks always succeed and the WAL index lives on the heap: it
// serves one process, as in the preference store's fuzz harness, and nothing
// else.

namespace fuzz {

// Makes the in-memory layer SQLite's default (once; later calls do nothing).
void useMemoryFiles();

}  // namespace fuzz
