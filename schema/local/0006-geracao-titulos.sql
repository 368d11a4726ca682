-- Work rows of the instalment and cheque generation: the series being prepared on
-- this workstation. NRPARC is the instalment number, which orders the rows and the
-- extension of their due dates (the codes do not sort as numbers).
CREATE TABLE TBGERATIT (
    CODTIT VARCHAR(20) NOT NULL,
    NRPARC INTEGER,
    DTVENC DATE,
    VLTIT NUMERIC(15, 4),
    CODTPCOB INTEGER,
    TIPOCOB INTEGER,
    NUMCHEQUE VARCHAR(20),
    CODBANCO INTEGER,
    AGENCIA VARCHAR(20),
    PRACA VARCHAR(20),
    CONTA VARCHAR(20),
    CNPJCPF VARCHAR(20),
    PROPCH VARCHAR(50),
    CODSITCH INTEGER,
    CONSTRAINT PK_TBGERATIT PRIMARY KEY (CODTIT)
);
CREATE INDEX IX_TBGERATIT_NRPARC ON TBGERATIT (NRPARC);
