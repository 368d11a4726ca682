/*
 * Prints the client sheet to PDF, preview and printer, and reads the text back to check it. The
 * fixture adds clients 42 and 5 to the registry rows of its base, sets the company heading in the
 * window's memory, and hands out sheets with a fixed issue time and a printer hook that prints to
 * a file. A test calls ImprimeFichaCliente with a client code and two flags, preview then PDF, and
 * looks at the file named by CaminhoPdf, the preview dialog, or the printer's file and counter.
 * Output files outlast a call, so a test that checks for absence has to remove earlier ones first.
 */
#include "registries/FichaCliente.h"

#include "ClienteFixture.h"
#include "core/InstallRoot.h"
#include "report/LeituraRelatorio.h"
#include "report/TFVisualizaRelatorio.h"

#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPrinter>
#include <QPushButton>
#include <QTest>
#include <QTimer>

using namespace velmora;
using namespace velmora::test;

namespace {

// Client 42, a company of category 3, region 4, seller 7 and carrier 8 (phone
// 8533334444) with two default contacts and three owners; client 5, a person with
// no owner.
class FichaClienteTest : public ClienteBase {
protected:
    // The base constructor has already inserted category 3, region 4, seller 7 and carrier 8,
    // which client 42 refers to. That is why the carrier is updated here and not inserted.
    FichaClienteTest() {
        for (const char* s : {
                 "UPDATE TBTRANSP SET NOMETRANSP = 'RAPIDO TRANSPORTES', FONE1TRANSP = '8533334444' "
                 "WHERE CODTRANSP = 8",
                 "INSERT INTO TBCLIENTE (CODCLI, NOMECLI, FANTASIACLI, TPCLI, PREDIOPRO, DTCADASTROCLI, "
                 "CODCAT, "
                 "LOGRADOUROCLI, NUMLOGRADOURO, CODBAIRROCLI, CODCIDADECLI, UFCLI, CEPCLI, CODREGIAO, "
                 "PONTOREFCLI, CODVENDCLI, CNPJCPFCLI, INSCESTRGCLI, SUFRAMA, DTFUNDNASCCLI, FONE1CLI, "
                 "FONE2CLI, FAXCLI, EMAILCLI, CODTRANSP, ENDCOB, LIMITECLI, DTPRICOMP, DTULTCOMP, BANCO1, "
                 "AG1, "
                 "CONTA1, BANCO2, FORN1, CIDFORN1, TELFORN1, FORN3) VALUES (42, 'CASA ARAUJO LTDA', 'CASA "
                 "ARAUJO', 1, 0, '2023-05-04', 3, 'RUA DAS FLORES', '120', 1, 10, 'CE', '60000-000', 4, "
                 "'PERTO DA PRACA', 7, '12345678000199', '0601234', 'SF-9', '1990-01-02', '8532221111', "
                 "'85999990000', '8532220000', 'casa@araujo.com', 8, 'AV. COBRANCA, 9', 1234.5, "
                 "'2023-06-01', "
                 "'2024-02-03', 'BANCO DO NORDESTE', '0012', '4455-6', 'CAIXA', 'FORNECEDORA UM', 'SOBRAL', "
                 "'8836110000', 'TERCEIRO FORN')",
                 "INSERT INTO TBCONTATO (CODCLI, CODCONTATO, NOMECONTATO, SELCONTPADRAO) VALUES (42, 1, "
                 "'NAO PADRAO', 'N')",
                 "INSERT INTO TBCONTATO (CODCLI, CODCONTATO, NOMECONTATO, SELCONTPADRAO) VALUES (42, 2, "
                 "'MARIA CONTATO', 'S')",
                 "INSERT INTO TBCONTATO (CODCLI, CODCONTATO, NOMECONTATO, SELCONTPADRAO) VALUES (42, 3, "
                 "'OUTRA PADRAO', 'S')",
                 "INSERT INTO TBPROPCLI (CODCLI, CODPROPCLI, NOMEPROPCLI, CPFPROCLI, RGPROCLI, ENDPROCLI, "
                 "FONE1PROCLI, EMAILPROCLI) VALUES (42, 1, 'JOSE ARAUJO', '11122233344', 'RG-1', 'RUA A, 1', "
                 "'8531112222', 'jose@araujo.com')",
                 "INSERT INTO TBPROPCLI (CODCLI, CODPROPCLI, NOMEPROPCLI) VALUES (42, 2, 'ANA ARAUJO')",
                 "INSERT INTO TBPROPCLI (CODCLI, CODPROPCLI, NOMEPROPCLI) VALUES (42, 3, 'LUIS ARAUJO')",
                 "INSERT INTO TBCLIENTE (CODCLI, NOMECLI, TPCLI, PREDIOPRO) VALUES (5, 'PEDRO PESSOA', 0, 1)",
             })
            exec(s);
        // Keeps the transaction open after the commit; ficha() hands this same w_.FbTrans to the
        // sheet.
        w_.FbTrans.commitRetaining();
        // The heading comes from the configuration row as the window loaded it.
        w_.NomeUsuario = "ANA";
        // A reference, so these assignments change the window's own configuration, the object
        // ficha() passes on. The row in the database stays as it was.
        ConfigMain& c = w_.QryConfig;
        c.RAZAOSOCEMP = "REPRESENTACOES SOL LTDA";
        c.FANTASIAEMP = "SOL REPRESENTA";
        c.LOGRADOUROEMP = "RUA DO SOL, 10";
        // District and city are codes that the sheet turns into names: 2 is ALDEOTA and 10 is
        // FORTALEZA, so the heading reads "ALDEOTA - FORTALEZA - CE". The client's own district is
        // 1, CENTRO, which keeps the two addresses apart in the text.
        c.CODBAIRROEMP = 2;
        c.CODCIDADEEMP = 10;
        c.UFEMP = "CE";
        c.FONE1EMP = "8530001111";
        c.FONE2EMP = "8530002222";
        c.EMAILEMP = "sol@rep.com";
    }

    // Builds a new sheet for each call, so a test can replace the printer hook on one without
    // touching the next. The hook holds the fixture's this pointer, so the sheet must not outlive
    // the test.
    std::unique_ptr<FichaCliente> ficha() {
        auto f = std::make_unique<FichaCliente>(w_.FbTrans, w_.QryConfig, w_.NomeUsuario);
        // A fixed time makes the printed line predictable: "EM: 01/07/2024 09:30".
        f->emissao = QDateTime(QDate(2024, 7, 1), QTime(9, 30));
        f->preparaImpressora = [this](QPrinter& p) {
            // A PDF printer stands in for a real one.
            p.setOutputFormat(QPrinter::PdfFormat);
            p.setOutputFileName(impresso());
            // Counts the requests for a printer, so a test can tell that a preview or a PDF never
            // asked for one. Returning true means that a printer was found; false makes the print
            // fail.
            ++impressoes_;
            return true;
        };
        return f;
    }
    // A different file from the one CaminhoPdf names, so that printed output and a requested PDF
    // can be told apart.
    QString impresso() const { return install_.root() + "/impresso.pdf"; }
    // Counts how often a part occurs in a text. It hides the base's conta, which takes an SQL
    // query, within this class.
    static int conta(const QString& texto, const QString& parte) { return int(texto.count(parte)); }

    int impressoes_ = 0;
};

} // namespace

TEST_OF(FichaCliente, EveryFieldOfTheSheetReadsBackFromThePdf) {
    // No preview and PDF only, so nothing waits for a person and the file can be read as soon as
    // the call returns.
    ficha()->ImprimeFichaCliente(nullptr, 42, false, true);
    const QString texto = textoDoPdf(FichaCliente::CaminhoPdf(42));
    // The list checks that each text is present, not where it stands. Several values are stored in
    // another form than they print: code 42 becomes "00042", the limit 1234.5 becomes "1.234,50",
    // and the date 1990-01-02 becomes "02/01/1990".
    for (const char* esperado : {"SOL REPRESENTA",
                                 "REPRESENTACOES SOL LTDA",
                                 "RUA DO SOL, 10",
                                 "ALDEOTA - FORTALEZA - CE",
                                 "8530001111 / 8530002222",
                                 "sol@rep.com",
                                 "USUÁRIO: ANA",
                                 "EM: 01/07/2024 09:30",
                                 "PAG.:1",
                                 "Raz.Social:",
                                 "00042 - CASA ARAUJO LTDA",
                                 "Dt.Cad:",
                                 "04/05/2023",
                                 "Fantasia..:",
                                 "Categ:",
                                 "VAREJO",
                                 "Contato:",
                                 "MARIA CONTATO",
                                 "Endereço..:",
                                 "RUA DAS FLORES",
                                 "Nr:",
                                 "120",
                                 "Bairro.:",
                                 "CENTRO",
                                 "Cidade....:",
                                 "FORTALEZA",
                                 "UF:",
                                 "Cep:",
                                 "60000-000",
                                 "Região:",
                                 "NORTE",
                                 "Ponto Ref.:",
                                 "PERTO DA PRACA",
                                 "Vend:",
                                 "CARLOS",
                                 "Cnpj/Cpf..:",
                                 "12345678000199",
                                 "IE/RG:",
                                 "0601234",
                                 "Suframa:",
                                 "SF-9",
                                 "Tp.Cli:",
                                 "Préd. Prop:",
                                 "SIM",
                                 "Dt.Fund:",
                                 "02/01/1990",
                                 "Fone1:",
                                 "8532221111",
                                 "Fone2:",
                                 "85999990000",
                                 "Fax.:",
                                 "8532220000",
                                 "E-mail....:",
                                 "casa@araujo.com",
                                 "Transp:",
                                 "RAPIDO TRANSPORTES",
                                 "8533334444",
                                 "End.Cobran:",
                                 "AV. COBRANCA, 9",
                                 "Crédito...:",
                                 "1.234,50",
                                 "Dt.1ª compra:",
                                 "01/06/2023",
                                 "Dt.Ult. compra:",
                                 "03/02/2024",
                                 "Informações Bancarias",
                                 "Banco1:",
                                 "BANCO DO NORDESTE",
                                 "Agência1:",
                                 "0012",
                                 "Conta1:",
                                 "4455-6",
                                 "Banco2:",
                                 "CAIXA",
                                 "Informações Comerciais",
                                 "For1:",
                                 "FORNECEDORA UM",
                                 "SOBRAL",
                                 "8836110000",
                                 "For3:",
                                 "TERCEIRO FORN",
                                 "Informações Pessoais",
                                 "Socio/Prop:",
                                 "JOSE ARAUJO",
                                 "Cpf.......:",
                                 "11122233344",
                                 "Rg:",
                                 "RG-1",
                                 "RUA A, 1",
                                 "Fone1.....:",
                                 "8531112222",
                                 "E-mail:",
                                 "jose@araujo.com"})
        EXPECT_TRUE(texto.contains(QString::fromUtf8(esperado))) << esperado << "\n" << texto.toStdString();
    // A company; the first default contact; the carrier's own phone after "Fone:".
    EXPECT_TRUE(texto.contains(QRegularExpression("Tp.Cli: +J"))) << texto.toStdString();
    // Contact 3 is also marked as default but comes after contact 2, and contact 1 has the lowest
    // code but is not a default. Only MARIA CONTATO satisfies both rules.
    EXPECT_FALSE(texto.contains("OUTRA PADRAO"));
    EXPECT_FALSE(texto.contains("NAO PADRAO"));
    // Ties the phone to the carrier's line, which the plain search above does not. The spaces
    // between label and value may vary in number, hence the " +".
    EXPECT_TRUE(texto.contains(QRegularExpression("Transp: +RAPIDO TRANSPORTES +Fone: +8533334444")))
        << texto.toStdString();
}

TEST_OF(FichaCliente, OwnersPrintOneBandEach) {
    struct Caso {
        int cliente;
        int donos;
    };
    // Client 5 has no owner, so it shows that an empty list prints no band at all, not one blank
    // band.
    for (const Caso c : {Caso{42, 3}, Caso{5, 0}}) {
        ficha()->ImprimeFichaCliente(nullptr, c.cliente, false, true);
        const QString texto = textoDoPdf(FichaCliente::CaminhoPdf(c.cliente));
        EXPECT_EQ(conta(texto, "Socio/Prop:"), c.donos) << c.cliente;
        // Owners 2 and 3 have only a name, yet the label is expected three times: a band prints
        // its labels even when their values are null.
        EXPECT_EQ(conta(texto, "Cpf.......:"), c.donos) << c.cliente;
    }
    // Reads the file that the loop wrote on its second turn.
    const QString pessoa = textoDoPdf(FichaCliente::CaminhoPdf(5));
    EXPECT_TRUE(pessoa.contains(QRegularExpression("Tp.Cli: +F"))) << pessoa.toStdString();
    // The stored flag runs opposite to what its name suggests: PREDIOPRO 1, as here, prints NÃO,
    // while client 42 has 0 and prints SIM.
    EXPECT_TRUE(pessoa.contains(QRegularExpression(QString::fromUtf8("Préd. Prop: +NÃO"))))
        << pessoa.toStdString();
    EXPECT_TRUE(pessoa.contains("00005 - PEDRO PESSOA"));
}

TEST_OF(FichaCliente, PdfIsNamedByThePlainCodeUnderItsFolder) {
    // The file name uses the code without padding, although the same code is printed as 00042
    // inside the sheet.
    EXPECT_EQ(FichaCliente::CaminhoPdf(42), InstallRoot::path() + "/PDFCLIENTE/42.PDF");
    EXPECT_EQ(FichaCliente::CaminhoPdf(5), InstallRoot::path() + "/PDFCLIENTE/5.PDF");
    // The folder must be absent at this point, even after the two CaminhoPdf calls, so that its
    // later existence is the work of ImprimeFichaCliente.
    ASSERT_FALSE(QDir(InstallRoot::path() + "/PDFCLIENTE").exists());
    ficha()->ImprimeFichaCliente(nullptr, 42, false, true);
    // Compares the full list of files, so a temporary or second file left in the folder would fail
    // the test too.
    EXPECT_EQ(QDir(InstallRoot::path() + "/PDFCLIENTE").entryList(QDir::Files), QStringList{"42.PDF"});
}

// Preview, PDF, both, printer: what each pair of flags does.
TEST_OF(FichaCliente, FlagCombinations) {
    // The first line holds the flags passed in, the second the outcomes expected from them.
    struct Caso {
        bool visualizar, pdf;
        bool previa, arquivo, impressora;
    };
    // The printer is used only when both flags are false. Asking for the preview together with the
    // PDF gives both and still leaves the printer alone.
    const Caso casos[] = {
        {true, false, true, false, false},
        {false, true, false, true, false},
        {true, true, true, true, false},
        {false, false, false, false, true},
    };
    for (const Caso& c : casos) {
        // Clears what the previous row left. The third row writes the PDF and the fourth expects
        // none, so without this the fourth would find the old file.
        QFile::remove(FichaCliente::CaminhoPdf(42));
        QFile::remove(impresso());
        impressoes_ = 0;
        bool pdfAntesDaPrevia = false;
        QStringList textoPrevia;
        bool previaAberta = false;
        // A preview that should not come is closed all the same, so the test goes on.
        QObject vigia;
        if (c.previa) {
            // Has to be set up before the print call, because the modal preview holds that call
            // until it closes. The handler runs while the dialog is open, and its reject lets the
            // call return.
            aoAbrirModal<TFVisualizaRelatorio>([&](TFVisualizaRelatorio& d) {
                previaAberta = true;
                // Looked up while the preview is still open, which shows that the PDF is written
                // before the preview appears and not after it closes.
                pdfAntesDaPrevia = QFile::exists(FichaCliente::CaminhoPdf(42));
                // Turned into text now, while the dialog and its pages are there to be read.
                textoPrevia = Relatorio::dumpPaginas(d.paginas());
                d.reject();
            });
        } else {
            // Using vigia as the context cancels the timer when this turn of the loop ends.
            // Otherwise it could fire two seconds later, in another row or after the test, and
            // write to a previaAberta that no longer exists.
            QTimer::singleShot(2000, &vigia, [&] {
                if (auto* d = qobject_cast<TFVisualizaRelatorio*>(QApplication::activeModalWidget())) {
                    // Records the unwanted preview, so that the check after the call fails instead
                    // of the test hanging.
                    previaAberta = true;
                    d->reject();
                }
            });
        }
        ficha()->ImprimeFichaCliente(nullptr, 42, c.visualizar, c.pdf);
        // Labels a failure with its flags, for example "1/0" for preview without PDF.
        const std::string nome = std::to_string(c.visualizar) + "/" + std::to_string(c.pdf);
        EXPECT_EQ(previaAberta, c.previa) << nome;
        if (c.previa) {
            EXPECT_EQ(pdfAntesDaPrevia, c.arquivo) << nome;
            EXPECT_TRUE(textoPrevia.join("\n").contains("00042 - CASA ARAUJO LTDA")) << nome;
        }
        EXPECT_EQ(QFile::exists(FichaCliente::CaminhoPdf(42)), c.arquivo) << nome;
        EXPECT_EQ(impressoes_, c.impressora ? 1 : 0) << nome;
        if (c.impressora) {
            EXPECT_TRUE(textoDoPdf(impresso()).contains("00042 - CASA ARAUJO LTDA"));
        }
    }
}

TEST_OF(FichaCliente, FailuresReachTheCaller) {
    // No client of that code.
    EXPECT_THROW(ficha()->ImprimeFichaCliente(nullptr, 999, false, true), std::runtime_error);
    // A failed print must not leave an empty or partial file under the client's name.
    EXPECT_FALSE(QFile::exists(FichaCliente::CaminhoPdf(999)));
    // No printer.
    auto f = ficha();
    // Replaces the hook on this sheet only; a result of false stands for a machine without a
    // printer.
    f->preparaImpressora = [](QPrinter&) { return false; };
    // Caught by hand because the message is compared as well as the type. ADD_FAILURE covers the
    // path where nothing is thrown.
    try {
        f->ImprimeFichaCliente(nullptr, 42, false, false);
        ADD_FAILURE() << "no printer, no error";
    } catch (const std::runtime_error& e) {
        EXPECT_STREQ(e.what(), "Nenhuma impressora instalada.");
    }
    // An old sheet that cannot be replaced is not left for a caller to mail as new.
    ficha()->ImprimeFichaCliente(nullptr, 42, false, true);
    const QString pdf = FichaCliente::CaminhoPdf(42);
    const QByteArray antigo = "old sheet";
    QFile::remove(pdf);
    // Puts a folder with something in it where the PDF should go, so the file can be neither
    // removed nor written. The real PDF has to be deleted first, since mkpath cannot make a folder
    // where a file of that name exists.
    ASSERT_TRUE(QDir().mkpath(pdf + "/preso"));
    EXPECT_THROW(ficha()->ImprimeFichaCliente(nullptr, 42, false, true), std::runtime_error);
    // Clears the path again, as the next step opens an ordinary file there.
    QDir(pdf).removeRecursively();
    // A sheet written now replaces the one of an earlier run.
    {
        // The inner block closes this file, and so writes its content to disk, before the sheet is
        // printed over it.
        QFile velho(pdf);
        ASSERT_TRUE(velho.open(QIODevice::WriteOnly));
        velho.write(antigo);
    }
    ficha()->ImprimeFichaCliente(nullptr, 42, false, true);
    QFile novo(pdf);
    ASSERT_TRUE(novo.open(QIODevice::ReadOnly));
    // A PDF starts with "%PDF" and the old content starts with "old sheet", so the first bytes
    // tell whether the file was replaced.
    EXPECT_TRUE(novo.readAll().startsWith("%PDF"));
}
