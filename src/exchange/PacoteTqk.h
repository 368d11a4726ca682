#pragma once

#include <QString>
#include <QStringList>

#include <atomic>
#include <functional>
#include <stdexcept>

namespace velmora {

// A package that could not be written or read; the message says what and where.
class ErroPacote : public std::runtime_error {
public:
    explicit ErroPacote(const QString& mensagem)
        : std::runtime_error(mensagem.toStdString()), mensagem_(mensagem) {}
    QString mensagem() const { return mensagem_; }

private:
    QString mensagem_;
};

// The work was stopped through the cancel flag; what it had written is gone.
class PacoteCancelado : public std::runtime_error {
public:
    PacoteCancelado() : std::runtime_error("cancelado") {}
};

// The exchange package (.TQK): a 32-bit little-endian member count, then per member its
// name length, the name (cp1252, no folder), the uncompressed size (low 32 bits) and one
// zlib stream made at level 9. No compressed size is stored: a member ends where its
// zlib stream ends.
class PacoteTqk {
public:
    // done and total in bytes of the current member (packing: read from the file;
    // unpacking: read from the package).
    using Progresso = std::function<void(qint64 feito, qint64 total)>;

    // The ordinary files directly inside the folder (no subfolders, no hidden files), in
    // the order of their names compared without regard to case. Throws ErroPacote when
    // the folder is missing or cannot be read.
    static QStringList membros(const QString& pasta);

    // Packs the named files of the folder into the package, written under a temporary
    // name and put in place only when complete (an existing package is replaced then).
    // Throws ErroPacote, or PacoteCancelado when cancelar turns true; in both cases no
    // package is left under the name.
    static void compacta(const QString& pasta, const QStringList& nomes, const QString& pacote,
                         const Progresso& progresso = {}, const std::atomic<bool>* cancelar = nullptr);

    // Unpacks every member into the folder, which must exist. Every member is inflated
    // under a temporary name first and the files are put in place (replacing files of the
    // same names) only once the whole package has proved sound, so a damaged package
    // writes nothing. Member names must be bare file names; sizes must match. Returns the
    // names written. Throws ErroPacote or PacoteCancelado.
    static QStringList descompacta(const QString& pacote, const QString& pasta,
                                   const Progresso& progresso = {},
                                   const std::atomic<bool>* cancelar = nullptr);

    // A bare file name: not empty, not "." or "..", without "/", "\", ":" or control
    // characters.
    static bool nomeValido(const QString& nome);
};

} // namespace velmora
