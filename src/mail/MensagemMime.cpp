#include "mail/MensagemMime.h"

#include "mail/ModuloMime.h"

namespace velmora {

QString CorpoHtml(const QString& corpo, const QString& razaoSocial) {
    // The meta line declares UTF-8: the message goes out in UTF-8, and a reader that
    // trusts the page's own declaration must not garble the accents.
    return QStringLiteral(
               "<html>\r\n<head>\r\n\r\n  <meta http-equiv=\"content-type\" content=\"text/html; "
               "charset=UTF-8\">\r\n</head>\r\n<body text=\"#000000\" bgcolor=\"#FFFFFF\">\r\n<h2>") +
           corpo + QStringLiteral("</h2><br>\r\n<h4>E-mail enviado atravéz do sistema Velmora da empresa ") +
           razaoSocial + QStringLiteral("</h2><br>\r\n</body>\r\n</html>\r\n");
}

QByteArray MontaMensagem(const DadosMensagem& d) {
    QByteArray mensagem;
    ModuloMime().monta(&d, &mensagem);
    return mensagem;
}

} // namespace velmora
