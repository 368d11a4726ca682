#pragma once

#include <QHash>
#include <QTranslator>

namespace velmora {

// Texts of the translation file Trad.ini for the standard parts of the windows, over
// Qt's own pt_BR translation (which Application installs in every program). The
// file is cp1252 text of "[language]" sections holding "original=translation"
// lines; the second language of the file is used (the last one when it has
// fewer).
class TraducaoComponentes : public QTranslator {
public:
    // False when the file does not exist or holds no language.
    bool carrega(const QString& arquivoTrad);
    QString translate(const char* context, const char* sourceText, const char* disambiguation = nullptr,
                      int n = -1) const override;
    bool isEmpty() const override { return textos_.isEmpty(); }

    // Installs the file's texts when the file is present.
    static void instala(const QString& arquivoTrad);

private:
    QHash<QString, QString> textos_;
};

} // namespace velmora
