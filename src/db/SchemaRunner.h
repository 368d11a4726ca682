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

// Where an upgrade that an earlier run left half way was taken up: the script and
// how many of its statements had already been applied (script 0: nothing resumed).
struct SchemaResume {
    int script = 0;
    int statementsDone = 0;
};

// Brings a database to the newest schema by running, in order, every script whose
// number is above the database's version row (TBINFBANCO.VERSAODB), recording each
// number and the date as it completes.
//
// An upgrade may be cut off anywhere (power, kill). Once the version row has its
// progress columns (SCRIPTATZ, PASSOATZ), each statement commits together with the
// count of statements done, so the next run skips exactly what was applied. A new
// file is never upgraded in place: it is built under a temporary name and renamed
// when complete (buildFile).
//
// For tests that cut a run off with a real kill, VELMORA_SCHEMA_STOP="<kind>:<script>:<n>"
// (kind main, local or field) ends the process with _exit(86) right after statement
// n of that script; "<kind>:rename" ends it when a new file is complete, just before
// its rename.
class SchemaRunner {
public:
    using Progress = std::function<void(int done, int total, const QString& script)>;
    using Seed = std::function<void(Database&)>;

    static std::vector<SchemaScript> scripts(SchemaKind kind);
    // The numbered scripts of a folder (resources or disk).
    static std::vector<SchemaScript> scriptsIn(const QString& folder);
    static int latestVersion(SchemaKind kind);
    static QString kindName(SchemaKind kind); // "main", "local", "field"
    // 0 for a database without a version row.
    static int currentVersion(Database& db);
    // Returns the version reached. A failing statement throws DbError naming the
    // script; the version stays at the last script that completed. resumed, when
    // given, tells whether an interrupted run was taken up again.
    static int apply(Database& db, SchemaKind kind, const Progress& progress = {},
                     SchemaResume* resumed = nullptr);
    static int apply(Database& db, const std::vector<SchemaScript>& scripts, const QString& kindName,
                     const Progress& progress = {}, SchemaResume* resumed = nullptr);
    // Creates the file and applies every script; the attachment stays open.
    static Database createDatabase(const QString& path, SchemaKind kind, bool forcedWrites = true);
    // Builds a new database file at path under a temporary name (path + ".criando"),
    // with every script and then seed (rows of a first install), and renames it into
    // place only when complete. A temporary file left by an earlier run that was cut
    // off is discarded first: returns true when there was one. Fails when path exists.
    // emptyCopy, when it names an existing file, is an empty database of this kind
    // built earlier by these scripts (built with the program): the new file starts as
    // a copy of it, which costs a fraction of running the scripts, and gets only the
    // scripts it lacks. Without it, or when it is missing, the scripts build the file.
    static bool buildFile(const QString& path, SchemaKind kind, const Seed& seed = {},
                          bool forcedWrites = true, const QString& emptyCopy = {});
    static bool buildFile(const QString& path, const std::vector<SchemaScript>& scripts,
                          const QString& kindName, const Seed& seed = {}, bool forcedWrites = true,
                          const QString& emptyCopy = {});
    static QString temporaryName(const QString& path);
};

} // namespace velmora
