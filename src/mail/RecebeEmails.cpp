/*
 * Downloads the messages of a POP3 account and stores the new ones, with their attachments as
 * files on disk. A run lists the mailbox, reads a message's header to get its identifier, skips it
 * if the store has it, and otherwise downloads, decodes and writes it. Two transactions share one
 * connection: one serves the duplicate check, the other starts and ends with each message.
 * Database errors are turned into ErroGravacaoEmail, so the caller has one type for storage
 * failures beside ErroRede for the network. Deletion on the server waits until the loop is over.
 */
#include "mail/RecebeEmails.h"

#include "db/AuxiliarDb.h"
#include "db/Database.h"
#include "db/DbError.h"
#include "db/Query.h"
#include "db/Transaction.h"
#include "mail/LeituraMime.h"
#include "net/ClientePop3.h"
#include "net/Curl.h"
#include "net/ErroRede.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <memory>
#include <utility>
#include <vector>

namespace velmora {

namespace {

// Widths of the store's columns.
constexpr int kTitulo = 200;
constexpr int kDe = 600;
constexpr int kId = 400;
constexpr int kCaminho = 200;
constexpr int kNomeView = 300;

// Format characters go too, since marks such as the right-to-left override would change how the
// name reads in the grid.
QString semControles(const QString& s) {
    QString r;
    for (QChar c : s)
        if (c.category() != QChar::Other_Control && c.category() != QChar::Other_Format) r += c;
    return r;
}

// A message without a Message-ID still needs a stable identifier, or every such
// message would look like the first one stored: its header block does not change on
// the server between runs.
QString identificador(const QByteArray& cabecalho) {
    const QString id = IdDoCabecalho(cabecalho);
    if (!id.isEmpty()) return id;
    // The digest is 40 hexadecimal digits, so with its prefix the identifier has 47 characters and
    // idGuardado never cuts it.
    return QStringLiteral("sem-id:") +
           QString::fromLatin1(QCryptographicHash::hash(cabecalho, QCryptographicHash::Sha1).toHex());
}

// The wall-clock figures are labelled UTC without being converted, so 14:30 here stays 14:30 with
// no offset attached.
QDateTime agoraSemFuso() {
    const QDateTime agora = QDateTime::currentDateTime();
    return QDateTime(agora.date(), agora.time(), Qt::UTC);
}

struct AnexoGravado {
    int ordemAnexo;
    QString caminho;
    QString nomeView;
    qint64 tamanho;
};

// Writes one attachment under a new number; the file's path fits the store's column.
AnexoGravado gravaAnexo(Transaction& tr, const QString& pasta, const AnexoLido& a) {
    Query gen(tr, QStringLiteral("SELECT VALOR_GENERATOR FROM GET_GENORDEMANEXO"));
    gen.open();
    const QString numero = QString::number(gen.field(0).asInt());
    // With a folder of 150 characters and the number 1234, 200 - (150 + 1 + 4) leaves 45 for the
    // name; with one of 60 it leaves 135, and the limit of 80 applies.
    const int espaco = kCaminho - int(pasta.size() + 1 + numero.size());
    if (espaco < 8)
        throw ErroGravacaoEmail(QStringLiteral("O caminho da pasta de anexos é longo demais: %1").arg(pasta));
    const QString caminho = pasta + '/' + numero + NomeSeguroAnexo(a.nome, std::min(80, espaco));
    // NewOnly below refuses a file that exists, so a leftover under this name has to go first.
    QFile::remove(caminho);
    QFile f(caminho);
    // The flush belongs to the test: buffered bytes may fail to reach the disk only then, as when
    // it is full.
    if (!f.open(QIODevice::WriteOnly | QIODevice::NewOnly) || f.write(a.conteudo) != a.conteudo.size() ||
        !f.flush()) {
        // Taken before close(), which resets the file's error text.
        const QString erro = f.errorString();
        f.close();
        QFile::remove(caminho);
        throw ErroGravacaoEmail(QStringLiteral("Não foi possível gravar o anexo %1: %2").arg(caminho, erro));
    }
    f.close();
    // ordemAnexo is the part's position in the message; the generated number lives only in the
    // file name. The size is read back from the closed file.
    return {a.indice, caminho, semControles(a.nome).left(kNomeView), QFileInfo(caminho).size()};
}

// Stores one message with its attachments in one unit of work. On any failure the
// unit is undone and the files written for it are removed.
void gravaMensagem(Transaction& tr, const QString& pasta, const QString& id, const MensagemLida& m) {
    // Declared outside the try so that the handler can see it. A file whose writing failed is not
    // listed here: gravaAnexo has already removed it.
    std::vector<AnexoGravado> anexos;
    try {
        tr.start();
        for (const AnexoLido& a : m.anexos)
            anexos.push_back(gravaAnexo(tr, pasta, a));
        IncluiComProximoCodigo(tr, QStringLiteral("TBEMAILS"), QStringLiteral("ORDEM"), [&](int ordem) {
            InsereLinha(tr, QStringLiteral("TBEMAILS"),
                        {{"ORDEM", ordem},
                         {"DTEMAIL", m.data.isValid() ? m.data : agoraSemFuso()},
                         {"TITULOEMAIL", m.assunto.left(kTitulo)},
                         {"TIPO", QStringLiteral("R")},
                         {"EMAILDE", m.remetente.left(kDe)},
                         {"TEMANEXO", anexos.empty() ? QStringLiteral("N") : QStringLiteral("S")},
                         {"STATUS", QStringLiteral("P")},
                         {"CORPOMSG", m.corpo},
                         {"IDMSG", id}});
            for (const AnexoGravado& a : anexos)
                InsereLinha(tr, QStringLiteral("TBANEXOSEMAIL"),
                            {{"ORDEM", ordem},
                             {"ORDEMANEXO", a.ordemAnexo},
                             {"CAMINHOARQUIVO", a.caminho},
                             {"NOMEARQVIEW", a.nomeView},
                             {"TAMANHOARQ", a.tamanho}});
        });
        tr.commit();
    } catch (...) {
        // start() itself may have failed, leaving nothing to undo. An error from the rollback is
        // swallowed so that the files are still removed and the first error is the one rethrown.
        if (tr.active()) {
            try {
                tr.rollback();
            } catch (...) {
            }
        }
        for (const AnexoGravado& a : anexos)
            QFile::remove(a.caminho);
        throw;
    }
}

// Read in a transaction that stays open for the run (read committed: it sees each
// message as soon as its unit of work commits), so the check costs no commit.
bool jaGuardada(Query& q, const QString& id) {
    q.setParam(QStringLiteral("IDMSG"), id);
    q.open();
    const bool achou = !q.eof();
    q.close();
    return achou;
}

} // namespace

ErroGravacaoEmail::ErroGravacaoEmail(const QString& detalhe)
    : std::runtime_error(detalhe.toStdString()), detalhe_(detalhe) {}

RecebeEmails::RecebeEmails(QString bancoLocal, ContaPop3 conta, bool apagaNoServidor, QString pastaAnexos)
    : banco_(std::move(bancoLocal)), conta_(std::move(conta)), apagaNoServidor_(apagaNoServidor),
      pasta_(std::move(pastaAnexos)) {}

// The cut has to come before the check as well as before the insert: a 450-character identifier
// compared whole would never match its stored 400, and the message would be stored again at each
// run.
QString RecebeEmails::idGuardado(const QString& id) {
    return id.left(kId);
}

ResultadoRecebimento RecebeEmails::executa(CancelamentoRede* cancela) {
    const auto avisa = [this](const QString& t) {
        if (status) status(t);
    };
    const auto registra = [this](const QString& t) {
        if (protocolo) protocolo(t);
    };
    ResultadoRecebimento r;
    avisa(QStringLiteral("Conectando ao servidor POP...."));
    ClientePop3 pop(conta_, cancela);
    if (protocolo) pop.setProtocolo(protocolo);
    const auto parado = [cancela] { return cancela && cancela->pedido(); };

    try {
        pop.conecta();
        const std::vector<MensagemPop3> lista = pop.lista();
        r.noServidor = int(lista.size());
        for (const MensagemPop3& m : lista)
            r.bytesServidor += m.tamanho;
        registra(QString::number(r.noServidor));
        registra(QStringLiteral("Mails adquiridos %1K no servidor").arg(r.bytesServidor / 1024));
        if (lista.empty()) {
            pop.desconecta();
            return r;
        }

        if (!QDir().mkpath(pasta_))
            throw ErroGravacaoEmail(QStringLiteral("Não foi possível criar a pasta %1").arg(pasta_));
        Database db;
        // Declared before consulta, so the query is destroyed first, then the transactions, then
        // the connection they use.
        Transaction tr(db), leitura(db);
        std::unique_ptr<Query> consulta;
        try {
            db = Database::attach(banco_);
            consulta = std::make_unique<Query>(
                leitura, QStringLiteral("SELECT FIRST 1 ORDEM FROM TBEMAILS WHERE IDMSG = :IDMSG"));
            consulta->prepare();
        } catch (const DbError& e) {
            throw ErroGravacaoEmail(e.message());
        }

        std::vector<int> gravadas;
        int i = 0;
        for (const MensagemPop3& m : lista) {
            ++i;
            if (parado()) break;
            avisa(QStringLiteral("Mensagen(s) %1 de %2").arg(i).arg(r.noServidor));
            if (progresso) progresso(i, r.noServidor);
            // Only the header is fetched at this point, so a message already stored costs no full
            // download.
            const QString id = idGuardado(identificador(pop.cabecalho(m.numero)));
            try {
                if (jaGuardada(*consulta, id)) {
                    ++r.repetidas;
                    continue;
                }
            } catch (const DbError& e) {
                throw ErroGravacaoEmail(e.message());
            }
            const MensagemLida lida = LeMensagem(pop.recupera(m.numero));
            try {
                gravaMensagem(tr, pasta_, id, lida);
            } catch (const DbError& e) {
                // An ErroGravacaoEmail thrown for an attachment file matches neither handler and
                // passes through as it is.
                throw ErroGravacaoEmail(e.message());
            } catch (const std::invalid_argument& e) {
                throw ErroGravacaoEmail(QString::fromUtf8(e.what()));
            }
            gravadas.push_back(m.numero);
            ++r.gravadas;
        }
        // A stop asked for during the last message counts too: everything is stored, yet nothing
        // is deleted.
        r.cancelado = parado();

        // Only a run that stored everything deletes, and only what it stored: the
        // deletions take effect at the end of the session.
        if (apagaNoServidor_ && !r.cancelado) {
            for (int numero : gravadas)
                pop.apaga(numero);
            pop.desconecta();
            // Counted only after the session has closed without error, because a POP3 server
            // carries out the deletions at QUIT.
            r.apagadas = int(gravadas.size());
        } else {
            pop.desconecta();
        }
    } catch (const ErroRede& e) {
        // A stop can surface as a network error from the call it broke off. It then ends the run
        // normally, with the counts reached so far; without a stop the error goes on to the
        // caller.
        if (parado()) {
            r.cancelado = true;
            r.apagadas = 0;
            return r;
        }
        throw;
    }
    return r;
}

} // namespace velmora
