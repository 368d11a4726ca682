/*
 * Packs the files of a folder into one package and unpacks such a package into a folder. Packing
 * streams each file through its own zlib stream into a QSaveFile, which takes the final name at
 * commit. Unpacking pulls headers and compressed data through one Entrada, whose read position
 * carries over from member to member, so the parts must be read strictly in the order they were
 * written. Inflated members wait in temporary files until the last one is complete and are then
 * renamed. Errors and cancellation travel as exceptions, and destructors discard the unfinished
 * output.
 */
#include "exchange/PacoteTqk.h"

#include "core/Cp1252.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QTemporaryFile>

#include <algorithm>
#include <cerrno>

#include <cstdio>
#include <cstring>
#include <memory>
#include <vector>
#include <zlib.h>

namespace velmora {

namespace {

// Input block for reading packages; the buffers for packing and for inflated output are four times
// this, 256 KB.
constexpr qsizetype kBloco = 64 * 1024;
constexpr qint32 kMaxNome = 255; // longest file name the file systems take

// Lowest byte first, whatever the byte order of the machine: 300 is 0x12C and gives 2C 01 00 00.
// Entrada::le32 is the inverse.
QByteArray int32le(quint32 v) {
    QByteArray b(4, Qt::Uninitialized);
    for (int i = 0; i < 4; ++i)
        b[i] = char((v >> (8 * i)) & 0xFF);
    return b;
}

// A null flag means that the work cannot be cancelled. The exception unwinds through the callers,
// whose QSaveFile or QTemporaryFile objects then drop what they had written.
void verificaCancelar(const std::atomic<bool>* cancelar) {
    if (cancelar && cancelar->load()) throw PacoteCancelado();
}

// "/dados//" becomes "/dados", ready for a separator and a file name to be appended. The size test
// keeps a lone "/" from shrinking to an empty path.
QString semBarraFinal(QString pasta) {
    while (pasta.size() > 1 && (pasta.endsWith(u'/') || pasta.endsWith(u'\\')))
        pasta.chop(1);
    return pasta;
}

// Ties the zlib state to a scope, so an exception in the middle of a member still frees it. The
// braces zero the structure because deflateInit reads the allocator fields, where null selects
// zlib's own allocator. When the constructor throws, the destructor does not run.
struct Deflate {
    z_stream z{};
    Deflate() {
        if (deflateInit(&z, 9) != Z_OK) throw ErroPacote(QStringLiteral("Falha ao iniciar a compressão."));
    }
    ~Deflate() { deflateEnd(&z); }
};

// The counterpart for reading. inflateInit also looks at next_in and avail_in, which the zeroed
// structure presents as no input yet.
struct Inflate {
    z_stream z{};
    Inflate() {
        if (inflateInit(&z) != Z_OK) throw ErroPacote(QStringLiteral("Falha ao iniciar a descompressão."));
    }
    ~Inflate() { inflateEnd(&z); }
};

// The package read in 64 KB blocks; a member's zlib stream leaves in the block what
// belongs to the next member.
class Entrada {
public:
    // The progress function is held by reference, so it must outlive this object; the package name
    // is copied for the messages.
    Entrada(QFile& f, const QString& nome, const PacoteTqk::Progresso& progresso)
        : f_(f), nome_(nome), progresso_(progresso), total_(f.size()), buf_(kBloco, Qt::Uninitialized) {}

    // For faults in the package's content. Read and write failures throw their own messages with
    // the device's error text instead.
    [[noreturn]] void falha(const QString& motivo) const {
        throw ErroPacote(QStringLiteral("Pacote %1 inválido: %2.").arg(nome_, motivo));
    }

    // False at the end of the file.
    bool enche() {
        // Unread bytes come first: a new block is loaded only when the current one is used up,
        // otherwise the start of the next member would be lost.
        if (pos_ < len_) return true;
        len_ = f_.read(buf_.data(), buf_.size());
        pos_ = 0;
        if (len_ < 0)
            throw ErroPacote(
                QStringLiteral("Não foi possível ler o pacote %1: %2").arg(nome_, f_.errorString()));
        // Counts bytes loaded into the block, which may run ahead of the bytes already consumed by
        // the current member.
        lidos_ += len_;
        if (progresso_) progresso_(lidos_, total_);
        return len_ > 0;
    }

    // Collects exactly n bytes, across block borders if needed; oque names the part for the
    // message when the file ends early. The full n is reserved up front, so callers must bound a
    // length taken from the package before passing it.
    QByteArray le(qsizetype n, const char* oque) {
        QByteArray out;
        out.reserve(n);
        while (out.size() < n) {
            if (!enche()) falha(QStringLiteral("termina no meio de %1").arg(QLatin1String(oque)));
            const qsizetype k = qMin(n - out.size(), len_ - pos_);
            out.append(buf_.constData() + pos_, k);
            pos_ += k;
        }
        return out;
    }

    quint32 le32(const char* oque) {
        const QByteArray b = le(4, oque);
        quint32 v = 0;
        // Starts at the highest byte: 2C 01 00 00 builds 0, 0, 1 and then 0x12C, which is 300. The
        // quint8 cast stops a byte of 0x80 or more from being sign-extended into the upper bits.
        for (int i = 3; i >= 0; --i)
            v = (v << 8) | quint8(b[i]);
        return v;
    }

    // Inflates one zlib stream into out; exactly tamanho bytes must come out of it.
    void inflaPara(QFile& out, quint32 tamanho, const QString& membro, const std::atomic<bool>* cancelar) {
        Inflate inf;
        QByteArray saida(kBloco * 4, Qt::Uninitialized);
        quint64 escritos = 0;
        for (;;) {
            verificaCancelar(cancelar);
            // The stream has not reported its end yet, so running out of file here means a
            // truncated package.
            if (!enche()) falha(QStringLiteral("o membro %1 está incompleto").arg(membro));
            inf.z.next_in = reinterpret_cast<Bytef*>(buf_.data() + pos_);
            inf.z.avail_in = uInt(len_ - pos_);
            inf.z.next_out = reinterpret_cast<Bytef*>(saida.data());
            inf.z.avail_out = uInt(saida.size());
            const int r = inflate(&inf.z, Z_NO_FLUSH);
            // Moves the read position past what inflate consumed. After the last call of a member
            // the rest of the block is the next header, which le32 picks up from here.
            pos_ = len_ - inf.z.avail_in;
            const qsizetype produzidos = saida.size() - inf.z.avail_out;
            escritos += quint64(produzidos);
            // Tested before the write and on each round, so a stream that expands beyond its
            // declared size stops within one output buffer instead of filling the disk.
            if (escritos > tamanho)
                falha(QStringLiteral("o membro %1 é maior que o tamanho informado").arg(membro));
            if (produzidos > 0 && out.write(saida.constData(), produzidos) != produzidos)
                throw ErroPacote(QStringLiteral("Não foi possível gravar o arquivo %1: %2")
                                     .arg(membro, out.errorString()));
            if (r == Z_STREAM_END) break;
            // Z_BUF_ERROR only says that this call could make no progress; the next round brings
            // more input or fails at the end of the file. Other codes, including a request for a
            // preset dictionary, end the unpacking.
            if (r != Z_OK && r != Z_BUF_ERROR)
                falha(QStringLiteral("dados comprimidos do membro %1 corrompidos (%2)")
                          .arg(membro, QString::fromLatin1(inf.z.msg ? inf.z.msg : "zlib")));
        }
        if (escritos != tamanho)
            falha(QStringLiteral("o membro %1 é menor que o tamanho informado").arg(membro));
    }

private:
    QFile& f_;
    QString nome_;
    const PacoteTqk::Progresso& progresso_;
    qint64 total_;
    qint64 lidos_ = 0;
    QByteArray buf_;
    qsizetype pos_ = 0;
    qsizetype len_ = 0;
};

} // namespace

// Serves both directions: compacta tests names before storing them, descompacta before joining
// them to the folder. "../x.txt" fails on its slash, while "a..txt" passes because ".." is refused
// only as the whole name.
bool PacoteTqk::nomeValido(const QString& nome) {
    if (nome.isEmpty() || nome == QLatin1String(".") || nome == QLatin1String("..")) return false;
    for (QChar c : nome)
        if (c == u'/' || c == u'\\' || c == u':' || c.unicode() < 0x20 || c.unicode() == 0x7F) return false;
    return true;
}

QStringList PacoteTqk::membros(const QString& pasta) {
    const QFileInfo info(pasta);
    if (!info.isDir()) throw ErroPacote(QStringLiteral("A pasta %1 não existe.").arg(pasta));
    // On a folder, the execute permission is the right to enter it; without it the files could be
    // listed but not opened.
    if (!info.isReadable() || !info.isExecutable())
        throw ErroPacote(QStringLiteral("A pasta %1 não pode ser lida.").arg(pasta));
    QDir dir(pasta);
    // Hidden files (names starting with a dot) stay out, as hidden and system files do.
    QStringList nomes = dir.entryList(QDir::Files | QDir::NoDotAndDotDot, QDir::NoSort);
    // Names equal except for case fall back to the exact comparison, so "A.txt" comes before
    // "a.txt" and the order is the same on each run.
    std::sort(nomes.begin(), nomes.end(), [](const QString& a, const QString& b) {
        const int c = a.compare(b, Qt::CaseInsensitive);
        return c != 0 ? c < 0 : a < b;
    });
    return nomes;
}

void PacoteTqk::compacta(const QString& pasta, const QStringList& nomes, const QString& pacote,
                         const Progresso& progresso, const std::atomic<bool>* cancelar) {
    // Until commit() the data sits under a temporary name; leaving by an exception destroys the
    // object and leaves an existing package as it was.
    QSaveFile out(pacote);
    if (!out.open(QIODevice::WriteOnly))
        throw ErroPacote(
            QStringLiteral("Não foi possível criar o pacote %1: %2").arg(pacote, out.errorString()));
    auto grava = [&](const char* p, qsizetype n) {
        if (out.write(p, n) != n)
            throw ErroPacote(
                QStringLiteral("Não foi possível gravar o pacote %1: %2").arg(pacote, out.errorString()));
    };
    auto grava32 = [&](quint32 v) {
        const QByteArray b = int32le(v);
        grava(b.constData(), 4);
    };
    const QString base = semBarraFinal(pasta);
    grava32(quint32(nomes.size()));
    QByteArray entrada(kBloco * 4, Qt::Uninitialized);
    QByteArray saida(kBloco * 4, Qt::Uninitialized);
    for (const QString& nome : nomes) {
        verificaCancelar(cancelar);
        // The name must survive the trip to cp1252 and back. A character the code page lacks would
        // otherwise bring the file out of the package under a different name.
        const QByteArray nomeBytes = Cp1252::encode(nome);
        if (!nomeValido(nome) || Cp1252::decode(nomeBytes) != nome)
            throw ErroPacote(QStringLiteral("O nome do arquivo %1 não pode ir no pacote.").arg(nome));
        QFile in(base + u'/' + nome);
        if (!in.open(QIODevice::ReadOnly))
            throw ErroPacote(
                QStringLiteral("Não foi possível ler o arquivo %1: %2").arg(in.fileName(), in.errorString()));
        const qint64 tamanho = in.size();
        // The size field has 32 bits: 4294967295 bytes still fit, one more would wrap to 0.
        if (tamanho > qint64(0xFFFFFFFFLL))
            throw ErroPacote(QStringLiteral("O arquivo %1 tem 4 GB ou mais e não cabe no pacote.").arg(nome));
        grava32(quint32(nomeBytes.size()));
        grava(nomeBytes.constData(), nomeBytes.size());
        grava32(quint32(tamanho));
        // A fresh stream per member, since the reader finds the end of a member by the end of its
        // stream.
        Deflate def;
        qint64 lidos = 0;
        int r = Z_OK;
        do {
            verificaCancelar(cancelar);
            const qint64 n = in.read(entrada.data(), entrada.size());
            if (n < 0)
                throw ErroPacote(QStringLiteral("Não foi possível ler o arquivo %1: %2")
                                     .arg(in.fileName(), in.errorString()));
            lidos += n;
            // The end is known only when a read returns nothing, and that round passes Z_FINISH.
            // An empty file gets there at once and still yields a complete stream, which inflaPara
            // expects even for size 0.
            const bool fim = n == 0;
            def.z.next_in = reinterpret_cast<Bytef*>(entrada.data());
            def.z.avail_in = uInt(n);
            // A full output buffer may mean that more is pending, so deflate is called again until
            // it leaves room. Otherwise next_in would be reset above while input was still
            // unconsumed.
            do {
                def.z.next_out = reinterpret_cast<Bytef*>(saida.data());
                def.z.avail_out = uInt(saida.size());
                r = deflate(&def.z, fim ? Z_FINISH : Z_NO_FLUSH);
                if (r == Z_STREAM_ERROR)
                    throw ErroPacote(QStringLiteral("Falha na compressão de %1.").arg(nome));
                grava(saida.constData(), saida.size() - def.z.avail_out);
            } while (def.z.avail_out == 0);
            // For an empty file this reports 0 of 0, so a receiver that computes a percentage must
            // allow for a zero total.
            if (progresso) progresso(lidos, tamanho);
        } while (r != Z_STREAM_END);
        // The size went into the header before reading: a file that changed meanwhile
        // would make a package whose member does not match it.
        if (lidos != tamanho)
            throw ErroPacote(QStringLiteral("O arquivo %1 mudou durante a compressão.").arg(nome));
    }
    // Last point at which cancelling still prevents the package from appearing.
    verificaCancelar(cancelar);
    if (!out.commit())
        throw ErroPacote(
            QStringLiteral("Não foi possível gravar o pacote %1: %2").arg(pacote, out.errorString()));
}

QStringList PacoteTqk::descompacta(const QString& pacote, const QString& pasta, const Progresso& progresso,
                                   const std::atomic<bool>* cancelar) {
    if (!QFileInfo(pasta).isDir()) throw ErroPacote(QStringLiteral("A pasta %1 não existe.").arg(pasta));
    QFile f(pacote);
    if (!f.open(QIODevice::ReadOnly))
        throw ErroPacote(
            QStringLiteral("Não foi possível abrir o pacote %1: %2").arg(pacote, f.errorString()));
    const QString base = semBarraFinal(pasta);
    Entrada in(f, pacote, progresso);
    const qint32 n = qint32(in.le32("o número de membros"));
    if (n <= 0) return {};

    struct Pronto {
        std::unique_ptr<QTemporaryFile> tmp;
        QString nome;
    };
    std::vector<Pronto> prontos;
    for (qint32 i = 0; i < n; ++i) {
        verificaCancelar(cancelar);
        const qint32 l = qint32(in.le32("um cabeçalho"));
        // The length was converted to signed, so a value with the top bit set is negative and
        // fails the lower bound. The check has to precede le(), which reserves that many bytes.
        if (l < 1 || l > kMaxNome)
            in.falha(QStringLiteral("tamanho de nome %1 no membro %2").arg(l).arg(i + 1));
        const QString nome = Cp1252::decode(in.le(l, "um nome"));
        if (!nomeValido(nome)) in.falha(QStringLiteral("nome de membro não permitido \"%1\"").arg(nome));
        const quint32 tamanho = in.le32("um cabeçalho");
        // Created in the target folder so that the later rename stays within one file system. The
        // leading dot keeps an unfinished member out of what membros() lists.
        auto tmp = std::make_unique<QTemporaryFile>(base + QStringLiteral("/.tqk-XXXXXX"));
        if (!tmp->open())
            throw ErroPacote(
                QStringLiteral("Não foi possível gravar na pasta %1: %2").arg(pasta, tmp->errorString()));
        in.inflaPara(*tmp, tamanho, nome, cancelar);
        // Buffered bytes may reach the disk only now, so a full disk can show up here although the
        // writes before it succeeded.
        if (!tmp->flush())
            throw ErroPacote(QStringLiteral("Não foi possível gravar o arquivo %1.").arg(nome));
        tmp->close();
        // Temporary files are created for their owner alone; this gives the usual 0644, so that
        // other users can read the unpacked files.
        tmp->setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup |
                            QFileDevice::ReadOther);
        prontos.push_back({std::move(tmp), nome});
    }
    // The renames below run without looking at the flag, so a cancellation cannot stop halfway
    // through them.
    verificaCancelar(cancelar);
    // Every member is whole: now they take their names. A rename replaces a file of the
    // same name at once, so a reader sees the old file or the new one.
    QStringList escritos;
    for (Pronto& p : prontos) {
        const QByteArray de = QFile::encodeName(p.tmp->fileName());
        const QByteArray para = QFile::encodeName(base + u'/' + p.nome);
        if (std::rename(de.constData(), para.constData()) != 0)
            throw ErroPacote(QStringLiteral("Não foi possível gravar o arquivo %1: %2")
                                 .arg(p.nome, QString::fromLocal8Bit(std::strerror(errno))));
        // The file now lives under its member name, so the temporary object gives up its automatic
        // removal. Those not yet renamed keep it and are deleted together with prontos.
        p.tmp->setAutoRemove(false);
        escritos << p.nome;
    }
    return escritos;
}

} // namespace velmora
