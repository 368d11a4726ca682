-- Open receivable and payable titles with the registries their lists name: clients,
-- suppliers and charge types. Titles carry no foreign keys: a client, supplier or
-- charge type removed later leaves its titles in place, shown without the name.

CREATE TABLE TBCLIENTE (
    CODCLI INTEGER NOT NULL,
    NOMECLI VARCHAR(50),
    CONSTRAINT PK_TBCLIENTE PRIMARY KEY (CODCLI)
);

CREATE TABLE TBFORNECEDOR (
    CODFOR INTEGER NOT NULL,
    RAZAOSOCFOR VARCHAR(50),
    CONSTRAINT PK_TBFORNECEDOR PRIMARY KEY (CODFOR)
);

CREATE TABLE TBTIPOCOB (
    CODCOB INTEGER NOT NULL,
    DESCCOB VARCHAR(50),
    CONSTRAINT PK_TBTIPOCOB PRIMARY KEY (CODCOB)
);

-- Receivable titles still open ("A") or partly paid ("P"); a paid title leaves the table.
CREATE TABLE TBTITULOR (
    CODCLI INTEGER NOT NULL,
    CODTIT VARCHAR(20) NOT NULL,
    STTIT CHAR(1) NOT NULL,
    CODPAG INTEGER,
    DTVENTIT DATE,
    VLRESTA NUMERIC(15, 4),
    CONSTRAINT PK_TBTITULOR PRIMARY KEY (CODCLI, CODTIT)
);
CREATE INDEX IX_TBTITULOR_DTVENTIT ON TBTITULOR (DTVENTIT);

-- Payable titles, likewise. Interest and fine kinds: 0 the rate is a percentage,
-- otherwise an amount (interest per day late, the fine once).
CREATE TABLE TBTITULOP (
    CODFOR INTEGER NOT NULL,
    CODTIT VARCHAR(20) NOT NULL,
    STTIT CHAR(1) NOT NULL,
    CODPAG INTEGER,
    DTVENTIT DATE,
    VLRESTA NUMERIC(15, 4),
    TPCALCJUR INTEGER,
    TPCALCMULTA INTEGER,
    FATJUROS DOUBLE PRECISION,
    FATMULTA DOUBLE PRECISION,
    CONSTRAINT PK_TBTITULOP PRIMARY KEY (CODFOR, CODTIT)
);
CREATE INDEX IX_TBTITULOP_DTVENTIT ON TBTITULOP (DTVENTIT);
