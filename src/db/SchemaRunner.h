#pragma once

#include <QString>
#include <functional>
#include <vector>

namespace velmora {

class Database;

// The three kinds of database of the suite; each has its numbered scripts in
// schema/<kind>/NNNN-name.sql, built into the programs.
enum class SchemaKind { Main, Local, Field };

struct SchemaScript {
    int number = 0;
    QString name; // file name, e.g. "0001-administracao.sql"
    QString text;
};

// Brings a database to the newest schema by running, in order, every script whose
// number is above the database's version row (TBINFBANCO.VERSAODB), recording each
// number and the date as it completes.
class SchemaRunner {
public:
    using Progress = std::function<void(int done, int total, const QString& script)>;

    static std::vector<SchemaScript> scripts(SchemaKind kind);
    static int latestVersion(SchemaKind kind);
    // 0 for a database without a version row.
    static int currentVersion(Database& db);
    // Returns the version reached. A failing statement throws DbError naming the
    // script; the version stays at the last script that completed.
    static int apply(Database& db, SchemaKind kind, const Progress& progress = {});
    // Creates the file and applies every script.
    static Database createDatabase(const QString& path, SchemaKind kind);
};

} // namespace velmora
