#pragma once

#include <QString>
#include <QStringList>
#include <memory>

namespace Firebird {
class IAttachment;
}

namespace velmora {

class Transaction;

// The administrator password of the suite's databases. It is a setting: the
// environment (VELMORA_FB_PASSWORD) wins, then the line SENHA= of Banco.cfg in the
// install root, then the shipped value. Embedded opens ignore it; servers check it.
QString databasePassword();

// One attachment to a Firebird database, always as SYSDBA, SQL dialect 1, UTF8.
// A name that is a plain path opens the file in-process (embedded); "host:path"
// or "host/port:path" goes to a Firebird server.
class Database {
public:
    Database();
    ~Database();
    Database(Database&&) noexcept;
    Database& operator=(Database&&) noexcept;
    Database(const Database&) = delete;
    Database& operator=(const Database&) = delete;

    static Database attach(const QString& name, const QString& password = databasePassword());
    // Creates a new dialect-1 UTF8 database; fails when the file exists. forcedWrites
    // false skips the flush of every commit: only for files not yet in use (a database
    // being built, test databases), never for a database the office works on.
    static Database create(const QString& name, const QString& password = databasePassword(),
                           int pageSize = 8192, bool forcedWrites = true);
    // Opens the given databases (plain paths of files on this machine), side by side
    // on threads of their own, so that a program goes on building its window while the
    // engine loads (the first attach of a process also looks for the ICU library,
    // which takes long) and the files open. Each attachment is kept for the first
    // attach() of its name and password, which takes it instead of opening the file
    // again; every open waits for the warm-up to end first. A database that fails here
    // is left for the real attach to open and report. Attachments nobody took are
    // detached by releaseWarmUp(), or at the process's exit. Call it before any other
    // use of the engine and after the process's signal mask is set (the threads
    // inherit it).
    static void warmUp(const QStringList& names);
    // Detaches the warmed-up attachments no attach() took, once the warm-up has ended.
    static void releaseWarmUp();
    // How many warmed-up attachments wait to be taken, once the warm-up has ended.
    static int warmedUp();
    // Switches the forced writes of a database file nobody else has open.
    static void setForcedWrites(const QString& name, bool on, const QString& password = databasePassword());

    bool connected() const;
    void detach();
    // Deletes the database file (through the server for a remote name).
    void drop();
    QString name() const;

    // Runs a statement without parameters in its own transaction and commits it
    // (DDL of the schema scripts, maintenance).
    void executeImmediate(const QString& sql);
    // The same inside a transaction of the caller, committed with it.
    void executeImmediate(Transaction& tr, const QString& sql);

    Firebird::IAttachment* handle() const;

private:
    static Database open(const QString& name, const QString& password, bool create, int pageSize,
                         int forcedWrites);
    void setHandle(Firebird::IAttachment* att, const QString& name);

    struct Impl;
    std::unique_ptr<Impl> d;
};

} // namespace velmora
