// Reference of the start-up bench: the least a program that opens its database
// before its login pays. A bare Qt program attaches one embedded database (UTF8, as
// the office program does) and then shows a login-like dialog (a caption, a field and
// a button: text needs the fonts, as any login does); reports "pronto" when it shows.
//
//   bench_startup_banco <database file>   (FIREBIRD and FIREBIRD_LOCK set by the caller)
#include "AvisaPronto.h"
#include <QApplication>
#include <QDialog>
#include <QEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>
#include <cstdio>
#include <cstdlib>
#include <firebird/Interface.h>
#include <ibase.h>

int main(int argc, char** argv) {
    if (argc < 2) return 2;
    QApplication app(argc, argv);
    Firebird::IMaster* master = Firebird::fb_get_master_interface();
    Firebird::ThrowStatusWrapper st(master->getStatus());
    Firebird::IAttachment* att = nullptr;
    try {
        auto* dpb = master->getUtilInterface()->getXpbBuilder(&st, Firebird::IXpbBuilder::DPB, nullptr, 0);
        dpb->insertString(&st, isc_dpb_user_name, "SYSDBA");
        dpb->insertString(&st, isc_dpb_lc_ctype, "UTF8");
        Firebird::IProvider* prov = master->getDispatcher();
        att = prov->attachDatabase(&st, argv[1], dpb->getBufferLength(&st), dpb->getBuffer(&st));
    } catch (const Firebird::FbException&) {
        std::fprintf(stderr, "attach failed\n");
        return 1;
    }
    QDialog d;
    auto* v = new QVBoxLayout(&d);
    v->addWidget(new QLabel(QStringLiteral("Usuário"), &d));
    v->addWidget(new QLineEdit(&d));
    v->addWidget(new QPushButton(QStringLiteral("OK"), &d));
    AvisaPronto filtro;
    d.installEventFilter(&filtro);
    d.resize(400, 250);
    d.show();
    const int r = app.exec();
    att->detach(&st);
    return r;
}
