// Whether a copy of stored rows that the program keeps in memory (a
// catalogue read at the start or at first use: the packages, the costumes,
// the staff lists, ...) may no longer be what is stored, because another
// connection to the file (the other desk's program, or this program's queue
// writer) committed a change since the copy was read.
//
// The look is the one the counts use (CDbManager::OthersVersion): the
// file's header, microseconds, and it never moves for the manager's own
// writes, which the stores keep in step themselves. A desk alone therefore
// never reads a catalogue again; with another desk working, a copy is read
// again when a dialog lists it or a save copies from it, and only after the
// file moved.
#pragma once

class CDbManager;

class StoredCopyLook {
 public:
  // Just before the copy is read: what the file tells now. A change that
  // lands between this look and the read is read again next time, never
  // missed.
  void Reading(CDbManager* db);
  // The read failed: the copy is not what is stored.
  void Forget() { m_bKnown = false; }
  // Whether the copy is to be read again: another connection committed a
  // change since Reading, or the file could not tell then or now. A copy
  // not read through this manager (never read from the file, or read
  // through another manager, since closed) and a program without a
  // database have nothing to follow.
  bool Moved(CDbManager* db) const;

 private:
  long long m_nVersion = 0;
  unsigned m_nManager = 0;  // the serial of the manager it was read through, 0 before
  bool m_bKnown = false;
};
