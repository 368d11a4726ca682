#include "db/SchemaRunner.h"

#include "db/Database.h"
#include "db/DbError.h"
#include "db/Query.h"
#include "db/SqlScript.h"
#include "db/Transaction.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <algorithm>
#include <fcntl.h>
#include <unistd.h>

namespace velmora {

namespace {
QString folder(SchemaKind kind) {
    return QStringLiteral(":/schema/") + SchemaRunner::kindName(kind);
}

// The test hook that cuts a run off with a real kill (see the header).
struct StopAt {
    QString kind;
    int script = -1;
    int statement = -1;
    bool beforeRename = false;
};

const StopAt& stopAt() {
    static const StopAt at = [] {
        StopAt a;
        const QStringList parts = qEnvironmentVariable("VELMORA_SCHEMA_STOP").split(':');
        if (parts.size() == 2 && parts[1] == QLatin1String("rename")) {
            a.kind = parts[0];
            a.beforeRename = true;
        } else if (parts.size() == 3) {
            a.kind = parts[0];
            a.script = parts[1].toInt();
            a.statement = parts[2].toInt();
        }
        return a;
    }();
    return at;
}

void stopAfter(const QString& kind, int script, int statement) {
    const StopAt& at = stopAt();
    if (at.script == script && at.statement == statement && at.kind == kind) ::_exit(86);
}

void stopBeforeRename(const QString& kind) {
    const StopAt& at = stopAt();
    if (at.beforeRename && at.kind == kind) ::_exit(86);
}

DbError inScript(const SchemaScript& s, const DbError& e, const QString& stmt) {
    return DbError(QStringLiteral("Script %1: %2\n%3").arg(s.name, e.message(), stmt.left(200)), e.sqlCode(),
                   e.gdsCode());
}

bool hasProgressColumns(Database& db) {
    Transaction tr(db);
    Query q(tr, QStringLiteral("SELECT 1 FROM RDB$RELATION_FIELDS WHERE RDB$RELATION_NAME = 'TBINFBANCO' "
                               "AND RDB$FIELD_NAME = 'PASSOATZ'"));
    q.open();
    const bool has = !q.eof();
    tr.commit();
    return has;
}

// The script under way and how many of its statements are applied.
SchemaResume progressOf(Database& db) {
    SchemaResume at;
    if (!hasProgressColumns(db)) return at;
    Transaction tr(db);
    Query q(tr, QStringLiteral("SELECT SCRIPTATZ, PASSOATZ FROM TBINFBANCO"));
    q.open();
    if (!q.eof()) at = {q.field(0).asInt(), q.field(1).asInt()};
    tr.commit();
    return at;
}

void writeVersion(Transaction& tr, int version) {
    Query q(tr, QStringLiteral("UPDATE TBINFBANCO SET VERSAODB=:VERSAODB, DTULTATZ=:DTULTATZ"));
    q.setParam("VERSAODB", version);
    q.setParam("DTULTATZ", QDateTime::currentDateTime());
    q.exec();
}

void writeProgress(Transaction& tr, int script, int done) {
    Query q(tr, QStringLiteral("UPDATE TBINFBANCO SET SCRIPTATZ=:SCRIPTATZ, PASSOATZ=:PASSOATZ"));
    q.setParam("SCRIPTATZ", script);
    q.setParam("PASSOATZ", done);
    q.exec();
}

// A new file nobody uses yet: as many statements as the engine takes share one
// commit (DDL only takes effect at commit, so a statement that uses an object created
// in the open transaction fails; it then runs again after a commit). A kill loses
// the file, which is only renamed into place when complete.
void applyFresh(Database& db, const std::vector<SchemaScript>& scripts, const QString& kind) {
    if (scripts.empty()) return;
    Transaction tr(db);
    int lastCount = 0;
    for (const SchemaScript& s : scripts) {
        const QStringList statements = splitSqlScript(s.text);
        lastCount = statements.size();
        for (int i = 0; i < statements.size(); ++i) {
            try {
                db.executeImmediate(tr, statements[i]);
            } catch (const DbError&) {
                tr.commit();
                try {
                    db.executeImmediate(tr, statements[i]);
                } catch (const DbError& e) {
                    throw inScript(s, e, statements[i]);
                }
            }
            stopAfter(kind, s.number, i + 1);
        }
    }
    tr.commit();
    writeVersion(tr, scripts.back().number);
    tr.commit();
    if (hasProgressColumns(db)) {
        writeProgress(tr, scripts.back().number, lastCount);
        tr.commit();
    }
}

// Flushes a file or a folder (after a rename) to the disk.
void syncPath(const QString& path) {
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY);
    if (fd < 0) return;
    ::fsync(fd);
    ::close(fd);
}
// The new file tmp as a copy of an empty database built earlier, brought to the
// newest scripts; not connected when there is no such copy or it cannot be used
// (the scripts then build the file).
Database fromEmptyCopy(const QString& emptyCopy, const QString& tmp, const std::vector<SchemaScript>& all,
                       const QString& kind) {
    if (emptyCopy.isEmpty() || !QFileInfo(emptyCopy).isFile()) return {};
    try {
        if (!QFile::copy(emptyCopy, tmp)) throw DbError(QString());
        // A shipped copy may be read-only; the engine writes to its file.
        QFile::setPermissions(tmp, QFile::permissions(tmp) | QFileDevice::WriteOwner);
        Database db = Database::attach(tmp);
        SchemaRunner::apply(db, all, kind);
        return db;
    } catch (const DbError&) {
        QFile::remove(tmp);
        return {};
    }
}

} // namespace

std::vector<SchemaScript> SchemaRunner::scripts(SchemaKind kind) {
    return scriptsIn(folder(kind));
}

std::vector<SchemaScript> SchemaRunner::scriptsIn(const QString& folder) {
    static const QRegularExpression numbered(QStringLiteral(R"(^(\d{4})-.+\.sql$)"));
    std::vector<SchemaScript> out;
    const QDir dir(folder);
    for (const QString& name : dir.entryList(QDir::Files, QDir::Name)) {
        const auto m = numbered.match(name);
        if (!m.hasMatch()) continue;
        QFile f(dir.filePath(name));
        if (!f.open(QIODevice::ReadOnly)) continue;
        out.push_back({m.captured(1).toInt(), name, QString::fromUtf8(f.readAll())});
    }
    std::sort(out.begin(), out.end(), [](const auto& a, const auto& b) { return a.number < b.number; });
    return out;
}

int SchemaRunner::latestVersion(SchemaKind kind) {
    const auto all = scripts(kind);
    return all.empty() ? 0 : all.back().number;
}

QString SchemaRunner::kindName(SchemaKind kind) {
    switch (kind) {
    case SchemaKind::Main:
        return QStringLiteral("main");
    case SchemaKind::Local:
        return QStringLiteral("local");
    case SchemaKind::Field:
        return QStringLiteral("field");
    }
    return {};
}

int SchemaRunner::currentVersion(Database& db) {
    Transaction tr(db);
    // Every start asks, and the table is almost always there: it is read straight
    // away, and only a name the engine does not know asks whether the table exists.
    try {
        Query q(tr, QStringLiteral("SELECT VERSAODB FROM TBINFBANCO"));
        q.open();
        const int v = q.eof() ? 0 : q.field(0).asInt();
        tr.commit();
        return v;
    } catch (const DbError& e) {
        if (e.sqlCode() != -204) throw;
        Query exists(tr, QStringLiteral("SELECT 1 FROM RDB$RELATIONS WHERE RDB$RELATION_NAME = 'TBINFBANCO'"));
        exists.open();
        if (!exists.eof()) throw;
        return 0;
    }
}

int SchemaRunner::apply(Database& db, SchemaKind kind, const Progress& progress, SchemaResume* resumed) {
    return apply(db, scripts(kind), kindName(kind), progress, resumed);
}

int SchemaRunner::apply(Database& db, const std::vector<SchemaScript>& all, const QString& kind,
                        const Progress& progress, SchemaResume* resumed) {
    int version = currentVersion(db);
    std::vector<const SchemaScript*> pending;
    for (const SchemaScript& s : all)
        if (s.number > version) pending.push_back(&s);
    // Up to date, which is how a start finds it almost always: a script cut off half
    // way is above the version, so there is nothing to resume either.
    if (pending.empty()) {
        if (progress) progress(0, 0, QString());
        return version;
    }
    const SchemaResume at = version > 0 ? progressOf(db) : SchemaResume{};
    bool tracked = version > 0 && hasProgressColumns(db);
    int done = 0;
    for (const SchemaScript* s : pending) {
        if (progress) progress(done, static_cast<int>(pending.size()), s->name);
        const QStringList statements = splitSqlScript(s->text);
        const int first = at.script == s->number ? std::min<int>(at.statementsDone, statements.size()) : 0;
        if (first > 0 && resumed && resumed->script == 0) *resumed = {s->number, first};
        for (int i = first; i < statements.size(); ++i) {
            try {
                // Each statement commits on its own: Firebird only lets a table be
                // used once the transaction that created it has committed. The count
                // of statements done commits with it.
                if (tracked) {
                    Transaction tr(db);
                    db.executeImmediate(tr, statements[i]);
                    writeProgress(tr, s->number, i + 1);
                    tr.commit();
                } else {
                    db.executeImmediate(statements[i]);
                }
            } catch (const DbError& e) {
                throw inScript(*s, e, statements[i]);
            }
            stopAfter(kind, s->number, i + 1);
        }
        Transaction tr(db);
        writeVersion(tr, s->number);
        tr.commit();
        // The script that adds the progress columns records itself by their defaults.
        if (!tracked) tracked = hasProgressColumns(db);
        version = s->number;
        ++done;
    }
    if (progress) progress(done, static_cast<int>(pending.size()), QString());
    return version;
}

Database SchemaRunner::createDatabase(const QString& path, SchemaKind kind, bool forcedWrites) {
    Database db = Database::create(path, databasePassword(), 8192, forcedWrites);
    apply(db, kind);
    return db;
}

QString SchemaRunner::temporaryName(const QString& path) {
    return path + QStringLiteral(".criando");
}

bool SchemaRunner::buildFile(const QString& path, SchemaKind kind, const Seed& seed, bool forcedWrites,
                             const QString& emptyCopy) {
    return buildFile(path, scripts(kind), kindName(kind), seed, forcedWrites, emptyCopy);
}

bool SchemaRunner::buildFile(const QString& path, const std::vector<SchemaScript>& all, const QString& kind,
                             const Seed& seed, bool forcedWrites, const QString& emptyCopy) {
    if (QFile::exists(path))
        throw DbError(QStringLiteral("O banco de dados %1 já existe.").arg(QDir::toNativeSeparators(path)));
    const QString tmp = temporaryName(path);
    const bool leftover = QFile::exists(tmp);
    if (leftover && !QFile::remove(tmp))
        throw DbError(QStringLiteral("Não foi possível remover o arquivo %1 de uma instalação interrompida.")
                          .arg(QDir::toNativeSeparators(tmp)));
    try {
        Database db = fromEmptyCopy(emptyCopy, tmp, all, kind);
        if (!db.connected()) {
            db = Database::create(tmp, databasePassword(), 8192, false);
            try {
                applyFresh(db, all, kind);
            } catch (const DbError&) {
                // Shared commits are only a shortcut: on any doubt the file is built
                // again one statement at a time, where a fault names its statement.
                db.detach();
                QFile::remove(tmp);
                db = Database::create(tmp, databasePassword(), 8192, false);
                apply(db, all, kind);
            }
        }
        if (seed) seed(db);
        db.detach();
        if (forcedWrites) {
            Database::setForcedWrites(tmp, true);
            syncPath(tmp);
        }
        stopBeforeRename(kind);
        if (!QFile::rename(tmp, path))
            throw DbError(QStringLiteral("Não foi possível renomear %1 para %2.")
                              .arg(QDir::toNativeSeparators(tmp), QDir::toNativeSeparators(path)));
        if (forcedWrites) syncPath(QFileInfo(path).absolutePath());
    } catch (...) {
        QFile::remove(tmp);
        throw;
    }
    return leftover;
}

} // namespace velmora
