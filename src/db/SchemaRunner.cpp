#include "db/SchemaRunner.h"

#include "db/Database.h"
#include "db/DbError.h"
#include "db/Query.h"
#include "db/SqlScript.h"
#include "db/Transaction.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QRegularExpression>

namespace velmora {

namespace {
QString folder(SchemaKind kind) {
    switch (kind) {
    case SchemaKind::Main:
        return QStringLiteral(":/schema/main");
    case SchemaKind::Local:
        return QStringLiteral(":/schema/local");
    case SchemaKind::Field:
        return QStringLiteral(":/schema/field");
    }
    return {};
}
} // namespace

std::vector<SchemaScript> SchemaRunner::scripts(SchemaKind kind) {
    static const QRegularExpression numbered(QStringLiteral(R"(^(\d{4})-.+\.sql$)"));
    std::vector<SchemaScript> out;
    const QDir dir(folder(kind));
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

int SchemaRunner::currentVersion(Database& db) {
    Transaction tr(db);
    Query exists(tr, QStringLiteral("SELECT 1 FROM RDB$RELATIONS WHERE RDB$RELATION_NAME = 'TBINFBANCO'"));
    exists.open();
    if (exists.eof()) return 0;
    Query q(tr, QStringLiteral("SELECT VERSAODB FROM TBINFBANCO"));
    q.open();
    const int v = q.eof() ? 0 : q.field(0).asInt();
    tr.commit();
    return v;
}

int SchemaRunner::apply(Database& db, SchemaKind kind, const Progress& progress) {
    int version = currentVersion(db);
    std::vector<SchemaScript> pending;
    for (auto& s : scripts(kind))
        if (s.number > version) pending.push_back(std::move(s));
    int done = 0;
    for (const SchemaScript& s : pending) {
        if (progress) progress(done, static_cast<int>(pending.size()), s.name);
        for (const QString& stmt : splitSqlScript(s.text)) {
            try {
                // Each statement commits on its own: Firebird only lets a table be
                // used once the transaction that created it has committed.
                db.executeImmediate(stmt);
            } catch (const DbError& e) {
                throw DbError(QStringLiteral("Script %1: %2\n%3").arg(s.name, e.message(), stmt.left(200)),
                              e.sqlCode(), e.gdsCode());
            }
        }
        Transaction tr(db);
        Query q(tr, QStringLiteral("UPDATE TBINFBANCO SET VERSAODB=:VERSAODB, DTULTATZ=:DTULTATZ"));
        q.setParam("VERSAODB", s.number);
        q.setParam("DTULTATZ", QDateTime::currentDateTime());
        q.exec();
        tr.commit();
        version = s.number;
        ++done;
    }
    if (progress) progress(done, static_cast<int>(pending.size()), QString());
    return version;
}

Database SchemaRunner::createDatabase(const QString& path, SchemaKind kind) {
    Database db = Database::create(path);
    apply(db, kind);
    return db;
}

} // namespace velmora
