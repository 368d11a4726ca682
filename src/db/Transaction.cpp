/*
 * Holds one Firebird transaction handle, a null handle meaning that no transaction is active.
 * Starting sets it, commit and rollback clear it, and the retaining forms leave it in place for
 * further work. handle() starts on demand, while the ending calls do nothing when there is nothing
 * to end.
 */
#include "db/Transaction.h"

#include "db/Database.h"
#include "db/FbApi.h"

#include <ibase.h>

namespace velmora {

Transaction::Transaction(Database& db, int lockTimeoutSeconds) : db_(&db), lockTimeout_(lockTimeoutSeconds) {}

Transaction::~Transaction() {
    if (!tra_) return;
    // rollback() throws again after a failure, and an exception leaving a destructor would end the
    // program.
    try {
        rollback();
    } catch (...) {
    }
}

void Transaction::start() {
    if (tra_) throw DbError(QStringLiteral("A transação já está ativa."));
    fb::guarded([&] {
        fb::Status st;
        auto* tpb = fb::util()->getXpbBuilder(&st, Firebird::IXpbBuilder::TPB, nullptr, 0);
        try {
            tpb->insertTag(&st, isc_tpb_write);
            tpb->insertTag(&st, isc_tpb_read_committed);
            tpb->insertTag(&st, isc_tpb_rec_version);
            tpb->insertTag(&st, isc_tpb_wait);
            if (lockTimeout_ >= 0) tpb->insertInt(&st, isc_tpb_lock_timeout, lockTimeout_);
            tra_ = db_->handle()->startTransaction(&st, tpb->getBufferLength(&st), tpb->getBuffer(&st));
        } catch (...) {
            // The builder has no owner that frees it, so the failing path disposes of it as the
            // normal one does.
            tpb->dispose();
            throw;
        }
        tpb->dispose();
    });
}

void Transaction::ensureStarted() {
    if (!tra_) start();
}

Firebird::ITransaction* Transaction::handle() {
    ensureStarted();
    return tra_;
}

void Transaction::commit() {
    if (!tra_) return;
    fb::guarded([&] {
        fb::Status st;
        tra_->commit(&st);
        // Cleared only once commit has returned: if it throws, the handle stays and the
        // transaction can still be rolled back.
        tra_ = nullptr;
    });
}

void Transaction::rollback() {
    if (!tra_) return;
    fb::guarded([&] {
        fb::Status st;
        Firebird::ITransaction* t = tra_;
        try {
            t->rollback(&st);
            tra_ = nullptr;
        } catch (...) {
            // A rollback that fails (lost connection) still ends our hold on it.
            t->release();
            tra_ = nullptr;
            throw;
        }
    });
}

void Transaction::commitRetaining() {
    if (!tra_) return;
    fb::guarded([&] {
        fb::Status st;
        tra_->commitRetaining(&st);
    });
}

void Transaction::rollbackRetaining() {
    if (!tra_) return;
    fb::guarded([&] {
        fb::Status st;
        tra_->rollbackRetaining(&st);
    });
}

} // namespace velmora
