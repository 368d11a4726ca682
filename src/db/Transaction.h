#pragma once

namespace Firebird {
class ITransaction;
}

namespace velmora {

class Database;

// A read-committed, record-version, waiting transaction on one database. It is
// not started until start() (or the first query that needs it). The retaining
// forms end the unit of work and keep the transaction usable, as the screens
// expect. Destroying an active transaction rolls it back.
class Transaction {
public:
    // lockTimeoutSeconds: how long a write waits for a row another transaction
    // holds before failing as a conflict; negative waits as long as it takes.
    explicit Transaction(Database& db, int lockTimeoutSeconds = -1);
    ~Transaction();
    Transaction(const Transaction&) = delete;
    Transaction& operator=(const Transaction&) = delete;

    void start();
    bool active() const { return tra_ != nullptr; }
    // Starts the transaction when it is not active.
    void ensureStarted();

    void commit();
    void commitRetaining();
    void rollback();
    void rollbackRetaining();

    Database& database() const { return *db_; }
    Firebird::ITransaction* handle();

private:
    Database* db_;
    int lockTimeout_;
    Firebird::ITransaction* tra_ = nullptr;
};

} // namespace velmora
