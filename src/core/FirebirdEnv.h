#pragma once

#include <QString>

namespace velmora {

// The private Firebird configuration of the install root. Several programs open the
// same database files in-process at once, which the engine allows only in
// SuperClassic mode; the system-wide firebird.conf says Super, and ServerMode cannot
// be passed per connection, so each program points FIREBIRD at <root>/firebird,
// a folder of links to the installed Firebird files plus our own firebird.conf, and
// FIREBIRD_LOCK at the lock folder of the root in memory (lockDir).
//
// prepare() must run before libfbclient is first used in the process: the client
// reads FIREBIRD and FIREBIRD_LOCK once, on its first call, and later changes have
// no effect.
class FirebirdEnv {
public:
    // Sets up the folder (prepareFolder) and points FIREBIRD and FIREBIRD_LOCK at it.
    // When FIREBIRD already names another folder and was not set by an earlier
    // prepare() of this process, the caller chose its own configuration: nothing is
    // touched and the result is false. Otherwise the result is true.
    // Safe to call again and from several processes at once.
    // Throws std::runtime_error when the folder cannot be set up.
    static bool prepare(const QString& root);

    // Only the files: <root>/firebird with the links, firebird.conf, and the lock
    // folder (also for a server started over the same root). Returns the folder.
    // Throws std::runtime_error.
    static QString prepareFolder(const QString& root);

    static QString configDir(const QString& root); // <root>/firebird
    // /dev/shm/velmora-fb-<16 hex digits>: the first 64 bits of the SHA-256 of the
    // root's canonical path (the temporary folder when there is no /dev/shm). The
    // same for every program started over the same root, however it was named.
    static QString lockDir(const QString& root);

    // Creates the folder FIREBIRD_LOCK names when it is missing (memory-backed
    // folders are emptied at boot). Throws std::runtime_error when it cannot.
    static void ensureLockDir();

    // The installed Firebird 3 folder (holding firebird.msg and plugins/), or an empty
    // text when none is found.
    static QString installedDir();

    // The exact text written to firebird.conf.
    static QByteArray confText();
};

} // namespace velmora
