/*
 * Opens, creates, closes and drops Firebird attachments and runs statements without parameters.
 * attach(), create() and setForcedWrites() meet in open(), which first waits for the warm-up
 * threads, then takes a kept attachment or connects through conecta(). Engine exceptions leave
 * through fb::guarded as DbError. The process shares one Aquecimento: warmUp() fills it from its
 * threads, open() takes from it, and releaseWarmUp() or the exit empties it. A Database owns its
 * attachment until detach(), drop() or destruction.
 */
#include "db/Database.h"

#include "core/FirebirdEnv.h"
#include "core/InstallRoot.h"
#include "db/FbApi.h"
#include "db/Transaction.h"

#include <QFile>
#include <QTextStream>
#include <atomic>
#include <ibase.h>
#include <mutex>
#include <thread>
#include <vector>

namespace velmora {

namespace {
constexpr const char* kShippedPassword = "quietlamp";
constexpr unsigned kDialect = 1;

// forcedWrites: 1 on, 0 off, -1 as the file has it.
Firebird::IXpbBuilder* makeDpb(fb::Status& st, const QString& password, bool forCreate, int pageSize,
                               int forcedWrites) {
    auto* dpb = fb::util()->getXpbBuilder(&st, Firebird::IXpbBuilder::DPB, nullptr, 0);
    dpb->insertString(&st, isc_dpb_user_name, "SYSDBA");
    const QByteArray pass = password.toUtf8();
    dpb->insertString(&st, isc_dpb_password, pass.constData());
    dpb->insertString(&st, isc_dpb_lc_ctype, "UTF8");
    // Dialect, page size and default charset belong to a new file; an attach leaves them as the
    // file has them, so its pageSize is ignored.
    if (forCreate) {
        dpb->insertInt(&st, isc_dpb_sql_dialect, kDialect);
        dpb->insertInt(&st, isc_dpb_page_size, pageSize);
        dpb->insertString(&st, isc_dpb_set_db_charset, "UTF8");
    }
    // With -1 the entry is left out altogether, and the setting stored in the file stands.
    if (forcedWrites >= 0) dpb->insertInt(&st, isc_dpb_force_write, forcedWrites);
    return dpb;
}
// Returns an attachment the caller owns and must end with desconecta() or a drop. The parameter
// block and the provider are given back on both the normal and the failing path.
Firebird::IAttachment* conecta(const QString& name, const QString& password, bool create, int pageSize,
                               int forcedWrites) {
    // The engine's lock table lives there; a missing folder would fail the attach.
    FirebirdEnv::ensureLockDir();
    Firebird::IAttachment* att = nullptr;
    fb::guarded([&] {
        fb::Status st;
        Firebird::IXpbBuilder* dpb = makeDpb(st, password, create, pageSize, forcedWrites);
        Firebird::IProvider* prov = fb::master()->getDispatcher();
        const QByteArray file = name.toUtf8();
        try {
            att = create ? prov->createDatabase(&st, file.constData(), dpb->getBufferLength(&st),
                                                dpb->getBuffer(&st))
                         : prov->attachDatabase(&st, file.constData(), dpb->getBufferLength(&st),
                                                dpb->getBuffer(&st));
        } catch (...) {
            dpb->dispose();
            prov->release();
            throw;
        }
        dpb->dispose();
        prov->release();
    });
    return att;
}

// A detach that succeeds also gives up the interface; one that fails leaves it held, so it is
// released by hand before the error goes on.
void desconecta(Firebird::IAttachment* att) {
    fb::guarded([&] {
        fb::Status st;
        try {
            att->detach(&st);
        } catch (...) {
            att->release();
            throw;
        }
    });
}

// The warm-up of warmUp(): its threads, joined by the first open after it or at
// exit, and the attachments they opened, each waiting for the attach of its name.
struct Aquecimento {
    struct Aberto {
        QString name;
        QString password;
        Firebird::IAttachment* att;
    };
    std::mutex m;
    std::vector<std::thread> threads;
    // True while there may be threads to join, so that an open after the warm-up costs one atomic
    // read and no lock.
    std::atomic<bool> ativo{false};
    std::mutex mAbertos;
    std::vector<Aberto> abertos;

    ~Aquecimento() { libera(); }
    // Joins while holding m. The threads themselves lock mAbertos alone, so they can finish while
    // m is held here.
    void espera() {
        if (!ativo.load(std::memory_order_acquire)) return;
        std::lock_guard<std::mutex> g(m);
        for (std::thread& t : threads)
            if (t.joinable()) t.join();
        threads.clear();
        ativo.store(false, std::memory_order_release);
    }
    void guarda(Aberto aberto) {
        std::lock_guard<std::mutex> g(mAbertos);
        abertos.push_back(std::move(aberto));
    }
    // The attachment opened for this name and password, taken out (used once); null
    // when there is none.
    Firebird::IAttachment* toma(const QString& name, const QString& password) {
        std::lock_guard<std::mutex> g(mAbertos);
        for (auto it = abertos.begin(); it != abertos.end(); ++it) {
            // Names are compared as text: another spelling of the same path finds nothing here and
            // opens the file anew.
            if (it->name != name || it->password != password) continue;
            Firebird::IAttachment* att = it->att;
            abertos.erase(it);
            return att;
        }
        return nullptr;
    }
    // Detaches what nobody took.
    void libera() {
        // The threads must have ended first, or one could still add an attachment after the list
        // was emptied.
        espera();
        std::vector<Aberto> sobras;
        {
            std::lock_guard<std::mutex> g(mAbertos);
            // The list is emptied under the lock and the slower detaching is done outside it.
            // Failures are swallowed, since the destructor comes through here too.
            sobras.swap(abertos);
        }
        for (const Aberto& aberto : sobras) {
            try {
                desconecta(aberto.att);
            } catch (...) {
            }
        }
    }
};

// Built at first use and destroyed at the process's exit, which is when attachments still kept are
// detached.
Aquecimento& aquecimento() {
    static Aquecimento a;
    return a;
}

} // namespace

// An empty environment variable counts as not set. In the file the first SENHA line wins, in upper
// or lower case, and the cut is at the first "=": "senha = a=b" gives "a=b".
QString databasePassword() {
    const QByteArray env = qgetenv("VELMORA_FB_PASSWORD");
    if (!env.isEmpty()) return QString::fromUtf8(env);
    QFile f(InstallRoot::file("Banco.cfg"));
    if (f.open(QIODevice::ReadOnly | QIODevice::Text)) {
        QTextStream in(&f);
        while (!in.atEnd()) {
            const QString line = in.readLine();
            const int eq = line.indexOf('=');
            if (eq > 0 && line.left(eq).trimmed().compare("SENHA", Qt::CaseInsensitive) == 0)
                return line.mid(eq + 1).trimmed();
        }
    }
    return QString::fromLatin1(kShippedPassword);
}

// The destination of a move takes this whole object, so a moved-from Database has no Impl;
// connected() and name() test for that.
struct Database::Impl {
    Firebird::IAttachment* att = nullptr;
    QString name;
};

Database::Database() : d(std::make_unique<Impl>()) {}
Database::~Database() {
    try {
        detach();
    } catch (...) {
    }
}
Database::Database(Database&&) noexcept = default;
Database& Database::operator=(Database&& outro) noexcept {
    if (this != &outro) {
        // The attachment being replaced is closed, not leaked.
        try {
            detach();
        } catch (...) {
        }
        d = std::move(outro.d);
    }
    return *this;
}

Database Database::open(const QString& name, const QString& password, bool create, int pageSize,
                        int forcedWrites) {
    // Every kind of open waits, a create included, so the engine is not entered here while the
    // warm-up is still attaching.
    Aquecimento& a = aquecimento();
    a.espera();
    // An attach as the warm-up made it takes the warm-up's attachment; a create or a
    // change of the forced writes opens the file itself.
    Firebird::IAttachment* aquecido = !create && forcedWrites < 0 ? a.toma(name, password) : nullptr;
    Database db;
    db.setHandle(aquecido ? aquecido : conecta(name, password, create, pageSize, forcedWrites), name);
    return db;
}

void Database::warmUp(const QStringList& names) {
    Aquecimento& a = aquecimento();
    a.espera();
    // Held until ativo is set, so that another caller of warmUp() cannot change the thread list
    // meanwhile. The password is read once here and copied into each thread.
    std::lock_guard<std::mutex> g(a.m);
    const QString password = databasePassword();
    for (const QString& name : names)
        a.threads.emplace_back([&a, name, password] {
            try {
                a.guarda({name, password, conecta(name, password, false, 0, -1)});
            } catch (...) {
            }
        });
    a.ativo.store(true, std::memory_order_release);
}

void Database::releaseWarmUp() {
    aquecimento().libera();
}

int Database::warmedUp() {
    Aquecimento& a = aquecimento();
    a.espera();
    std::lock_guard<std::mutex> g(a.mAbertos);
    return static_cast<int>(a.abertos.size());
}

Database Database::attach(const QString& name, const QString& password) {
    return open(name, password, false, 0, -1);
}

Database Database::create(const QString& name, const QString& password, int pageSize, bool forcedWrites) {
    return open(name, password, true, pageSize, forcedWrites ? 1 : 0);
}

// The setting travels in the attach itself: the file is opened with 1 or 0 in the parameter block
// and closed at once.
void Database::setForcedWrites(const QString& name, bool on, const QString& password) {
    open(name, password, false, 0, on ? 1 : 0).detach();
}

void Database::setHandle(Firebird::IAttachment* att, const QString& name) {
    d->att = att;
    d->name = name;
}

bool Database::connected() const {
    return d && d->att;
}

QString Database::name() const {
    return d ? d->name : QString();
}

Firebird::IAttachment* Database::handle() const {
    if (!connected()) throw DbError(QStringLiteral("Banco de dados não conectado."));
    return d->att;
}

// The pointer is cleared before the detach, so a failure is reported once and the destructor does
// not try the same attachment again. Without a connection it does nothing.
void Database::detach() {
    if (!connected()) return;
    Firebird::IAttachment* att = d->att;
    d->att = nullptr;
    desconecta(att);
}

void Database::drop() {
    Firebird::IAttachment* att = handle();
    fb::guarded([&] {
        fb::Status st;
        // The pointer is cleared after a successful drop, not before: when the drop fails the
        // object stays connected.
        att->dropDatabase(&st);
        d->att = nullptr;
    });
}

void Database::executeImmediate(Transaction& tr, const QString& sql) {
    fb::guarded([&] {
        fb::Status st;
        const QByteArray text = sql.toUtf8();
        // Length 0 tells the engine that the text ends at its null byte. The absent metadata and
        // buffers mean no parameters and no returned row.
        handle()->execute(&st, tr.handle(), 0, text.constData(), kDialect, nullptr, nullptr, nullptr,
                          nullptr);
    });
}

void Database::executeImmediate(const QString& sql) {
    fb::guarded([&] {
        fb::Status st;
        // A commit or rollback that succeeds also gives up the transaction interface. If the
        // rollback fails as well, it is released by hand, and the caller still gets the first
        // error, not the rollback's.
        Firebird::ITransaction* tra = handle()->startTransaction(&st, 0, nullptr);
        try {
            const QByteArray text = sql.toUtf8();
            handle()->execute(&st, tra, 0, text.constData(), kDialect, nullptr, nullptr, nullptr, nullptr);
            tra->commit(&st);
        } catch (...) {
            fb::Status st2;
            try {
                tra->rollback(&st2);
            } catch (...) {
                tra->release();
            }
            throw;
        }
    });
}

} // namespace velmora
