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
    explicit Transaction(Database& db);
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
    Firebird::ITransaction* tra_ = nullptr;
};

} // namespace velmora
