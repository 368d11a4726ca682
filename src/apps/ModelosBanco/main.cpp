// Run by the build: the empty main and local databases that ship with the office
// program, built by the schema runner, so that a first start copies them instead of
// running every script.
//
//   ModelosBanco <output folder>     writes main.fdb and local.fdb there
#include "core/FirebirdEnv.h"
#include "db/SchemaRunner.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <cstdio>
#include <exception>

using namespace velmora;

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "uso: ModelosBanco <pasta>\n");
        return 2;
    }
    const QString pasta = QDir(QString::fromLocal8Bit(argv[1])).absolutePath();
    QTemporaryDir raiz;
    int saida = 0;
    try {
        FirebirdEnv::prepare(raiz.path());
        if (!QDir().mkpath(pasta)) throw std::runtime_error("cannot create " + pasta.toStdString());
        for (SchemaKind kind : {SchemaKind::Main, SchemaKind::Local}) {
            const QString arquivo = pasta + "/" + SchemaRunner::kindName(kind) + ".fdb";
            QFile::remove(arquivo);
            // Forced writes off: the first start switches them on in its copy.
            SchemaRunner::buildFile(arquivo, kind, {}, false);
        }
    } catch (const std::exception& e) {
        std::fprintf(stderr, "ModelosBanco: %s\n", e.what());
        saida = 1;
    }
    QDir(FirebirdEnv::lockDir(raiz.path())).removeRecursively();
    return saida;
}
