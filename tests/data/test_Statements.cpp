// SPDX-License-Identifier: GPL-3.0-or-later
// Every statement the program runs, as its named builder writes it, character for character.
#include "data/SchemaParts.h"
#include "data/UDM.h"
#include "data/CargaReceitas.h"
#include "data/CopiaSeguranca.h"
#include "data/uDBConfiguration.h"
#include "data/Importacao.h"
#include "platform/db/SqlConnection.h"

#include <QDate>

#include <gtest/gtest.h>

namespace {

// Pins the exact text of the SQL that the static builders of the data and platform classes
// produce. No database is opened: a single table pairs each builder's result with a literal, and
// one loop compares them. A difference in spacing, letter case, column order or quoting is
// therefore enough to fail, even where the database would treat both texts alike. Some builders
// paste quoted values into the text, others leave question marks to be bound by position, and the
// rest are fixed, so a changed column or parameter order here has to be matched by the code that
// binds or reads it.
TEST(Statements, EachBuilderWritesTheStatementItsOperationRuns) {
  // Used wherever a builder takes free text. The apostrophe has to come out doubled, as 'd''Ana
  // %1', or it would end the SQL literal early. The %1 exposes chained arg() calls: if the first
  // call put this text in as Descricao, the next would replace the %1 inside it with its own
  // value. UpdateReceitaSQL takes it three times, for Descricao, Preparo and Obs, and all three
  // must come out whole. In the ingredient search it becomes '%d''Ana %1%', so a percent sign
  // typed by the user stays a wildcard.
  const QString q = QStringLiteral("d'Ana %1");  // a quote doubled, a placeholder left alone
  // A fixed day, so the expected texts never depend on when the test runs. Month and day both have
  // one digit and differ from each other, which makes missing zeros or a swap visible: the only
  // accepted form is '2011-03-07'. The recipe insert and the person insert both use it.
  const QDate lDate(2011, 3, 7);
  // Values follow the type each builder takes. SaveReceitaSQL writes the integer 12 bare, while
  // UpdateReceitaSQL receives texts and writes '12' and '4' in quotes. Prices are numbers written
  // with a point and two decimals, so 2.5 becomes 2.50 and -1 becomes -1.00. SaveReceitaLinhaSQL
  // pastes its text unquoted, so the caller must pass a ready number such as 2.50. In
  // AddFotoReceitaSQL the recipe is bound twice, as the first and the fourth marker, and the
  // subquery numbers photos from 1: after a highest ORDEM of 3 the next is 4.
  const struct {
    // Names the case in the failure message and plays no part in the comparison. Builders with two
    // forms appear twice. An empty search text or an empty identifier list drops the where clause,
    // since "in ()" is not valid SQL and an empty list here means the whole table; {3, 9} gives
    // "in (3,9)", without a space. AlterReponsavelSQL with an empty password leaves Senha out of
    // the set list, so that the stored one is kept.
    const char* Builder;
    QString Got;
    // Adjacent literals are joined as they stand, even in mid-word, so a space at a seam counts.
    // LinhasEmBlocoSQL packs 16 lines into a record, with N telling how many are filled: 35 lines
    // give N = 16, 16 and 3, while 32 give two records, as the third round finds nothing and
    // leaves before suspend. ReceitaCurtaSQL binds 7 recipe values and 12 pairs, 31 markers in
    // all; a recipe of 3 lines passes NULL in i3 to i11, which are skipped. ContaJanelaSQL(10,
    // 5010) spans 5000 identifiers, so a window without gaps counts 5000 and sums to 12502500.
    const char* Expected;
  } lCases[] = {
      {"SaveReceitaSQL", TDBConfig::SaveReceitaSQL(q, lDate, 12, QStringLiteral("Dôces"), q, QString(), 4),
       "Insert into Receita (Descricao, DtCadastro, Quantidade, Categoria, Preparo, Obs, Responsavel) values "
       "('d''Ana %1', '2011-03-07', 12, 'Dôces', 'd''Ana %1', '', 4) returning ID"},
      {"SaveReceitaLinhaSQL", TDBConfig::SaveReceitaLinhaSQL(3, 9, QStringLiteral("2.50")),
       "Insert into ReceitaFinal (INGREDIENTES_ID, RECEITA_ID, QUANTIDADE) values (3, 9, 2.50)"},
      {"UpdateReceitaSQL",
       TDBConfig::UpdateReceitaSQL(9, q, QStringLiteral("12"), QStringLiteral("Bebidas"), q, q, QStringLiteral("4")),
       "Update Receita Set Descricao = 'd''Ana %1', Quantidade = '12', Categoria = 'Bebidas', Preparo = 'd''Ana %1', "
       "Obs = 'd''Ana %1', Responsavel = '4' where ID = 9"},
      {"ClearReceitaLinhasSQL", TDBConfig::ClearReceitaLinhasSQL(9), "Delete from ReceitaFinal where Receita_ID = 9"},
      {"DeleteReceitaLinhasSQL", TDBConfig::DeleteReceitaLinhasSQL(9), "Delete from RECEITAFINAL where RECEITA_ID = 9"},
      {"DeleteReceitaSQL", TDBConfig::DeleteReceitaSQL(9), "Delete from Receita where ID = 9"},
      {"SaveIngredienteSQL", TDBConfig::SaveIngredienteSQL(q, QStringLiteral("g"), 2.5),
       "Insert into Ingrediente (Nome, Unidade, Preco) values ('d''Ana %1', 'g', 2.50)"},
      {"AlterIngredienteSQL", TDBConfig::AlterIngredienteSQL(7, q, QStringLiteral("g"), -1),
       "Update Ingrediente set Nome = 'd''Ana %1', Unidade = 'g', Preco = -1.00 where ID = 7"},
      {"SearchIngredientesSQL, all", TDBConfig::SearchIngredientesSQL(QString()), "Select * from Ingrediente"},
      {"SearchIngredientesSQL", TDBConfig::SearchIngredientesSQL(q),
       "Select * from Ingrediente where Nome like '%d''Ana %1%'"},
      {"SearchIngForComboSQL", TDBConfig::SearchIngForComboSQL(),
       "Select ID, Nome, Unidade from Ingrediente order by Nome"},
      {"SaveResponsavelSQL",
       TDBConfig::SaveResponsavelSQL(q, QStringLiteral("h"), QStringLiteral("1234567890"), QStringLiteral("a@b"),
                                     QStringLiteral("ana"), true, lDate),
       "Insert into Responsavel (Nome, Telefone, Email, Login, Senha, DtCadastro, IsUser) values ('d''Ana %1', "
       "'1234567890', 'a@b', 'ana', 'h', '2011-03-07', '1')"},
      {"AlterReponsavelSQL, with a password",
       TDBConfig::AlterReponsavelSQL(3, q, QStringLiteral("h"), QStringLiteral("12"), QStringLiteral("a@b"),
                                     QStringLiteral("ana"), false),
       "Update Responsavel set Nome = 'd''Ana %1', Telefone = '12', Email = 'a@b', Login = 'ana', Senha = 'h', "
       "IsUser = '0' where ID = 3"},
      {"AlterReponsavelSQL, without", TDBConfig::AlterReponsavelSQL(3, q, QString(), QString(), QString(), q, true),
       "Update Responsavel set Nome = 'd''Ana %1', Telefone = '', Email = '', Login = 'd''Ana %1', IsUser = '1' "
       "where ID = 3"},
      {"SearchRespSQL", TDBConfig::SearchRespSQL(QStringLiteral("an")),
       "Select ID, Nome, Telefone, Email, Login, IsUser from Responsavel where Nome like '%an%'"},
      {"FotosReceitaSQL", TDBConfig::FotosReceitaSQL(9),
       "Select ID, IMAGEM, TIPO, ORDEM from ReceitaFoto where RECEITA_ID = 9 order by ORDEM, ID"},
      {"CapaReceitaSQL", TDBConfig::CapaReceitaSQL(9),
       "Select first 1 IMAGEM, TIPO from ReceitaFoto where RECEITA_ID = 9 order by ORDEM, ID"},
      {"AddFotoReceitaSQL", TDBConfig::AddFotoReceitaSQL(),
       "Insert into ReceitaFoto (RECEITA_ID, IMAGEM, TIPO, ORDEM) values (?, ?, ?, (select coalesce(max(ORDEM), 0) + 1 "
       "from ReceitaFoto where RECEITA_ID = ?)) returning ID"},
      {"RemoveFotoReceitaSQL", TDBConfig::RemoveFotoReceitaSQL(5), "Delete from ReceitaFoto where ID = 5"},
      {"OrdemFotoReceitaSQL", TDBConfig::OrdemFotoReceitaSQL(9, 5, 2),
       "Update ReceitaFoto set ORDEM = 2 where ID = 5 and RECEITA_ID = 9"},
      {"ReceitasComFotosSQL", TDBConfig::ReceitasComFotosSQL(), "Select distinct RECEITA_ID from ReceitaFoto"},
      {"DeleteReceitaFotosSQL", TDBConfig::DeleteReceitaFotosSQL(9), "Delete from ReceitaFoto where RECEITA_ID = 9"},
      {"SearchRespForComboSQL", TDBConfig::SearchRespForComboSQL(), "Select ID, Nome from Responsavel order by Nome"},
      {"DescricaoLivroSQL", TDBConfig::DescricaoLivroSQL(),
       "Select rdb$get_context('SYSTEM', 'NETWORK_PROTOCOL') as PROTOCOLO, rdb$get_context('SYSTEM', 'DB_NAME') as "
       "ARQUIVO, current_user as LOGIN from rdb$database"},
      {"TravaReceitaSQL", TDBConfig::TravaReceitaSQL(9), "Select ID from Receita where ID = 9 with lock"},
      {"LeIngredienteSQL", TDBConfig::LeIngredienteSQL(7),
       "Select Nome, Unidade, Preco from Ingrediente where ID = 7 with lock"},
      {"LeResponsavelSQL", TDBConfig::LeResponsavelSQL(4),
       "Select Nome, Telefone, Email, Login, IsUser from Responsavel where ID = 4 with lock"},
      {"CarregaReceitasSQL", TDBConfig::CarregaReceitasSQL(),
       "Select R.ID, R.Descricao, R.DtCadastro, R.Quantidade, R.Categoria, R.Preparo, \r\n       R.OBS, Re.Nome"
       " as Resp, I.Nome, I.Unidade, RF.Quantidade as Qtde,        I.ID as IngID from Receita R \r\nJoin Respons"
       "avel Re on Re.id = R.responsavel \r\nLeft Join ReceitaFinal RF on RF.receita_id = R.id \r\nLeft Join"
       " Ingrediente I on I.id = RF.ingredientes_id \r\nOrder By R.id, RF.id"},
      {"GetPrecosIngredientesSQL", TDBConfig::GetPrecosIngredientesSQL(), "Select ID, Preco from Ingrediente"},
      {"LePessoasSQL", TCargaReceitas::LePessoasSQL(), "Select ID, Nome from Responsavel"},
      {"LeIngredientesSQL", TCargaReceitas::LeIngredientesSQL(), "Select ID, Nome, Unidade from Ingrediente"},
      {"LeReceitasSQL, all", TCargaReceitas::LeReceitasSQL({}),
       "Select ID, Descricao, DtCadastro, Quantidade, Categoria, Preparo, Obs, Responsavel from Receita order"
       " by ID"},
      {"LeReceitasSQL", TCargaReceitas::LeReceitasSQL({3, 9}),
       "Select ID, Descricao, DtCadastro, Quantidade, Categoria, Preparo, Obs, Responsavel from Receita where"
       " ID in (3,9) order by ID"},
      {"LeLinhasSQL, all", TCargaReceitas::LeLinhasSQL({}),
       "Select RECEITA_ID, ID, INGREDIENTES_ID, QUANTIDADE from ReceitaFinal"},
      {"LeLinhasSQL", TCargaReceitas::LeLinhasSQL({3, 9}),
       "Select RECEITA_ID, ID, INGREDIENTES_ID, QUANTIDADE from ReceitaFinal where RECEITA_ID in (3,9)"},
      {"LinhasEmBlocoSQL", TCargaReceitas::LinhasEmBlocoSQL(),
       "execute block returns (R1 integer, I1 integer, G1 integer, Q1 numeric(15,2), R2 integer, I2 integer,"
       " G2 integer, Q2 numeric(15,2), R3 integer, I3 integer, G3 integer, Q3 numeric(15,2), R4 integer, I4 inte"
       "ger, G4 integer, Q4 numeric(15,2), R5 integer, I5 integer, G5 integer, Q5 numeric(15,2), R6 integer,"
       " I6 integer, G6 integer, Q6 numeric(15,2), R7 integer, I7 integer, G7 integer, Q7 numeric(15,2), R8 inte"
       "ger, I8 integer, G8 integer, Q8 numeric(15,2), R9 integer, I9 integer, G9 integer, Q9 numeric(15,2),"
       " R10 integer, I10 integer, G10 integer, Q10 numeric(15,2), R11 integer, I11 integer, G11 integer, Q11"
       " numeric(15,2), R12 integer, I12 integer, G12 integer, Q12 numeric(15,2), R13 integer, I13 integer, G13"
       " integer, Q13 numeric(15,2), R14 integer, I14 integer, G14 integer, Q14 numeric(15,2), R15 integer, I15"
       " integer, G15 integer, Q15 numeric(15,2), R16 integer, I16 integer, G16 integer, Q16 numeric(15,2), N"
       " integer) as declare C cursor for (Select RECEITA_ID, ID, INGREDIENTES_ID, QUANTIDADE from ReceitaFinal)"
       "; begin open C; while (1 = 1) do begin N = 0; fetch C into R1, I1, G1, Q1; if (row_count = 0) then leave"
       "; N = 1; fetch C into R2, I2, G2, Q2; if (row_count = 0) then begin suspend; leave; end N = 2; fetch"
       " C into R3, I3, G3, Q3; if (row_count = 0) then begin suspend; leave; end N = 3; fetch C into R4, I4,"
       " G4, Q4; if (row_count = 0) then begin suspend; leave; end N = 4; fetch C into R5, I5, G5, Q5; if (row_c"
       "ount = 0) then begin suspend; leave; end N = 5; fetch C into R6, I6, G6, Q6; if (row_count = 0) then"
       " begin suspend; leave; end N = 6; fetch C into R7, I7, G7, Q7; if (row_count = 0) then begin suspend;"
       " leave; end N = 7; fetch C into R8, I8, G8, Q8; if (row_count = 0) then begin suspend; leave; end N ="
       " 8; fetch C into R9, I9, G9, Q9; if (row_count = 0) then begin suspend; leave; end N = 9; fetch C into"
       " R10, I10, G10, Q10; if (row_count = 0) then begin suspend; leave; end N = 10; fetch C into R11, I11,"
       " G11, Q11; if (row_count = 0) then begin suspend; leave; end N = 11; fetch C into R12, I12, G12, Q12;"
       " if (row_count = 0) then begin suspend; leave; end N = 12; fetch C into R13, I13, G13, Q13; if (row_coun"
       "t = 0) then begin suspend; leave; end N = 13; fetch C into R14, I14, G14, Q14; if (row_count = 0) then"
       " begin suspend; leave; end N = 14; fetch C into R15, I15, G15, Q15; if (row_count = 0) then begin suspen"
       "d; leave; end N = 15; fetch C into R16, I16, G16, Q16; if (row_count = 0) then begin suspend; leave;"
       " end N = 16; suspend; end close C; end"},
      {"LeMarcaSQL", TCargaReceitas::LeMarcaSQL(), "Select coalesce(max(ID), 0) from ReceitaMudanca"},
      {"LeEmParaleloSQL", TCargaReceitas::LeEmParaleloSQL(),
       "Select count(*) from (Select first 2000 ID from Receita)"},
      {"ContaJanelaSQL", TCargaReceitas::ContaJanelaSQL(10, 5010),
       "Select count(*), coalesce(sum(ID - 10), 0) from ReceitaMudanca where ID > 10 and ID <= 5010"},
      {"LeMudancasSQL", TCargaReceitas::LeMudancasSQL(10), "Select ID, RECEITA_ID from ReceitaMudanca where ID > 10"},
      {"ReceitaCurtaSQL", TImportacao::ReceitaCurtaSQL(),
       "execute block (d varchar(150) = ?, dt date = ?, n integer = ?, c varchar(50) = ?, p varchar(4000) = ?,"
       " o varchar(4000) = ?, resp integer = ?, i0 integer = ?, q0 numeric(15,2) = ?, i1 integer = ?, q1 numeric"
       "(15,2) = ?, i2 integer = ?, q2 numeric(15,2) = ?, i3 integer = ?, q3 numeric(15,2) = ?, i4 integer ="
       " ?, q4 numeric(15,2) = ?, i5 integer = ?, q5 numeric(15,2) = ?, i6 integer = ?, q6 numeric(15,2) = ?,"
       " i7 integer = ?, q7 numeric(15,2) = ?, i8 integer = ?, q8 numeric(15,2) = ?, i9 integer = ?, q9 numeric("
       "15,2) = ?, i10 integer = ?, q10 numeric(15,2) = ?, i11 integer = ?, q11 numeric(15,2) = ?) as declare"
       " r integer; begin insert into Receita (Descricao, DtCadastro, Quantidade, Categoria, Preparo, Obs, Respo"
       "nsavel) values (:d, :dt, :n, :c, :p, :o, :resp) returning ID into r; if (i0 is not null) then insert"
       " into ReceitaFinal (INGREDIENTES_ID, RECEITA_ID, QUANTIDADE) values (:i0, :r, :q0); if (i1 is not null)"
       " then insert into ReceitaFinal (INGREDIENTES_ID, RECEITA_ID, QUANTIDADE) values (:i1, :r, :q1); if (i2"
       " is not null) then insert into ReceitaFinal (INGREDIENTES_ID, RECEITA_ID, QUANTIDADE) values (:i2, :r,"
       " :q2); if (i3 is not null) then insert into ReceitaFinal (INGREDIENTES_ID, RECEITA_ID, QUANTIDADE) value"
       "s (:i3, :r, :q3); if (i4 is not null) then insert into ReceitaFinal (INGREDIENTES_ID, RECEITA_ID, QUANTI"
       "DADE) values (:i4, :r, :q4); if (i5 is not null) then insert into ReceitaFinal (INGREDIENTES_ID, RECEITA"
       "_ID, QUANTIDADE) values (:i5, :r, :q5); if (i6 is not null) then insert into ReceitaFinal (INGREDIENTES_"
       "ID, RECEITA_ID, QUANTIDADE) values (:i6, :r, :q6); if (i7 is not null) then insert into ReceitaFinal"
       " (INGREDIENTES_ID, RECEITA_ID, QUANTIDADE) values (:i7, :r, :q7); if (i8 is not null) then insert into"
       " ReceitaFinal (INGREDIENTES_ID, RECEITA_ID, QUANTIDADE) values (:i8, :r, :q8); if (i9 is not null) then"
       " insert into ReceitaFinal (INGREDIENTES_ID, RECEITA_ID, QUANTIDADE) values (:i9, :r, :q9); if (i10 is"
       " not null) then insert into ReceitaFinal (INGREDIENTES_ID, RECEITA_ID, QUANTIDADE) values (:i10, :r,"
       " :q10); if (i11 is not null) then insert into ReceitaFinal (INGREDIENTES_ID, RECEITA_ID, QUANTIDADE)"
       " values (:i11, :r, :q11); end"},
      {"ReceitaSQL", TImportacao::ReceitaSQL(),
       "insert into Receita (Descricao, DtCadastro, Quantidade, Categoria, Preparo, Obs, Responsavel) values"
       " (?, ?, ?, ?, ?, ?, ?) returning ID"},
      {"LinhasDaReceitaSQL", TImportacao::LinhasDaReceitaSQL(),
       "execute block (r integer = ?, i0 integer = ?, q0 numeric(15,2) = ?, i1 integer = ?, q1 numeric(15,2)"
       " = ?, i2 integer = ?, q2 numeric(15,2) = ?, i3 integer = ?, q3 numeric(15,2) = ?, i4 integer = ?, q4"
       " numeric(15,2) = ?, i5 integer = ?, q5 numeric(15,2) = ?, i6 integer = ?, q6 numeric(15,2) = ?, i7 integ"
       "er = ?, q7 numeric(15,2) = ?, i8 integer = ?, q8 numeric(15,2) = ?, i9 integer = ?, q9 numeric(15,2)"
       " = ?, i10 integer = ?, q10 numeric(15,2) = ?, i11 integer = ?, q11 numeric(15,2) = ?) as begin if (i0"
       " is not null) then insert into ReceitaFinal (INGREDIENTES_ID, RECEITA_ID, QUANTIDADE) values (:i0, :r,"
       " :q0); if (i1 is not null) then insert into ReceitaFinal (INGREDIENTES_ID, RECEITA_ID, QUANTIDADE) value"
       "s (:i1, :r, :q1); if (i2 is not null) then insert into ReceitaFinal (INGREDIENTES_ID, RECEITA_ID, QUANTI"
       "DADE) values (:i2, :r, :q2); if (i3 is not null) then insert into ReceitaFinal (INGREDIENTES_ID, RECEITA"
       "_ID, QUANTIDADE) values (:i3, :r, :q3); if (i4 is not null) then insert into ReceitaFinal (INGREDIENTES_"
       "ID, RECEITA_ID, QUANTIDADE) values (:i4, :r, :q4); if (i5 is not null) then insert into ReceitaFinal"
       " (INGREDIENTES_ID, RECEITA_ID, QUANTIDADE) values (:i5, :r, :q5); if (i6 is not null) then insert into"
       " ReceitaFinal (INGREDIENTES_ID, RECEITA_ID, QUANTIDADE) values (:i6, :r, :q6); if (i7 is not null) then"
       " insert into ReceitaFinal (INGREDIENTES_ID, RECEITA_ID, QUANTIDADE) values (:i7, :r, :q7); if (i8 is"
       " not null) then insert into ReceitaFinal (INGREDIENTES_ID, RECEITA_ID, QUANTIDADE) values (:i8, :r, :q8)"
       "; if (i9 is not null) then insert into ReceitaFinal (INGREDIENTES_ID, RECEITA_ID, QUANTIDADE) values"
       " (:i9, :r, :q9); if (i10 is not null) then insert into ReceitaFinal (INGREDIENTES_ID, RECEITA_ID, QUANTI"
       "DADE) values (:i10, :r, :q10); if (i11 is not null) then insert into ReceitaFinal (INGREDIENTES_ID, RECE"
       "ITA_ID, QUANTIDADE) values (:i11, :r, :q11); end"},
      {"IngredienteSQL", TImportacao::IngredienteSQL(),
       "Insert into Ingrediente (Nome, Unidade, Preco) values (?, ?, 0.00) returning ID"},
      {"RegistroSQL", TImportacao::RegistroSQL(), "Select ID, Nome, Unidade from Ingrediente order by ID"},
      {"CheckOpensSQL", TCopiaSeguranca::CheckOpensSQL().join(u'\n'),
       "select count(*) from Responsavel\nselect count(*) from Ingrediente\nselect count(*) from Receita\nselect"
       " count(*) from ReceitaFinal"},
      {"RefuseBackupOnServerSQL", TCopiaSeguranca::RefuseBackupOnServerSQL(),
       "select current_user as USUARIO, current_role as PAPEL, MON$OWNER as DONO from MON$DATABASE"},
      {"StepCountSQL", TCopiaSeguranca::StepCountSQL(),
       "select count(*) as TABELAS from rdb$relations where coalesce(rdb$system_flag, 0) = 0 and rdb$view_blr"
       " is null"},
      {"TDM::ResponsavelSQL", TDM::ResponsavelSQL(), "Select * from Responsavel"},
      {"TDM::ReceitaSQL", TDM::ReceitaSQL(), "Select * from Receita"},
      {"TDM::IngredienteSQL", TDM::IngredienteSQL(), "Select * from Ingrediente"},
      {"ColumnSQL", TSQLConnection::ColumnSQL(),
       "select trim(rf.RDB$RELATION_NAME) as TABELA, trim(rf.RDB$FIELD_NAME) as COLUNA, f.RDB$FIELD_TYPE as TIPO"
       ", f.RDB$CHARACTER_LENGTH as LARGURA, f.RDB$FIELD_PRECISION as DIGITOS, f.RDB$FIELD_SCALE as ESCALA from"
       " RDB$RELATION_FIELDS rf join RDB$FIELDS f on f.RDB$FIELD_NAME = rf.RDB$FIELD_SOURCE where coalesce(rf.RD"
       "B$SYSTEM_FLAG, 0) = 0"},
      {"TSchemaParts::Parts, Change log",
       TSchemaParts::Parts().at(0).Name + u'\n' + TSchemaParts::Parts().at(0).Present,
       "Change log\nSelect iif(count(*) = 4, 1, 0) from RDB$TRIGGERS where RDB$TRIGGER_NAME in ('RECEITA_MUDANCA"
       "', 'RECEITAFINAL_MUDANCA', 'INGREDIENTE_MUDANCA', 'RESPONSAVEL_MUDANCA') and coalesce(RDB$TRIGGER_INACTI"
       "VE, 0) = 0"},
      {"TSchemaParts::Parts, Change log writers",
       TSchemaParts::Parts().at(1).Name + u'\n' + TSchemaParts::Parts().at(1).Present,
       "Change log writers\nSelect iif((select count(*) from RDB$USER_PRIVILEGES where RDB$USER = 'PUBLIC' and "
       "RDB$RELATION_NAME in ('RECEITAMUDANCA', 'GEN_RECEITAMUDANCA') and RDB$PRIVILEGE <> 'S') = 0 and (select "
       "count(*) from RDB$USER_PRIVILEGES where RDB$USER_TYPE = 2 and RDB$USER in ('RECEITA_MUDANCA', "
       "'RECEITAFINAL_MUDANCA', 'INGREDIENTE_MUDANCA', 'RESPONSAVEL_MUDANCA') and RDB$RELATION_NAME in "
       "('RECEITAMUDANCA', 'GEN_RECEITAMUDANCA') and RDB$PRIVILEGE in ('I', 'G')) = 8 and exists (select 1 from "
       "RDB$INDICES where RDB$INDEX_NAME = 'RECEITAMUDANCA_TOPO'), 1, 0) from RDB$DATABASE"},
      {"TSchemaParts::Parts, Password hashes",
       TSchemaParts::Parts().at(2).Name + u'\n' + TSchemaParts::Parts().at(2).Present,
       "Password hashes\nSelect iif(exists (select 1 from RDB$RELATIONS where RDB$RELATION_NAME = "
       "'RESPONSAVELSENHA') and exists (select 1 from RDB$TRIGGERS where RDB$TRIGGER_NAME = 'RESPONSAVEL_SENHA' "
       "and coalesce(RDB$TRIGGER_INACTIVE, 0) = 0) and (select count(*) from RDB$USER_PRIVILEGES where RDB$USER = "
       "'RESPONSAVEL_SENHA' and RDB$USER_TYPE = 2 and RDB$RELATION_NAME = 'RESPONSAVELSENHA') = 4 and not exists "
       "(select 1 from Responsavel where Senha <> '' and Senha <> '*'), 1, 0) from RDB$DATABASE"},
      {"TSchemaParts::Parts, Photos", TSchemaParts::Parts().at(3).Name + u'\n' + TSchemaParts::Parts().at(3).Present,
       "Photos\nSelect iif(exists (select 1 from RDB$RELATIONS where RDB$RELATION_NAME = 'RECEITAFOTO') and (select "
       "count(distinct RDB$PRIVILEGE) from RDB$USER_PRIVILEGES where RDB$USER = 'PUBLIC' and RDB$RELATION_NAME = "
       "'RECEITAFOTO' and RDB$PRIVILEGE in ('S', 'I', 'U', 'D')) = 4, 1, 0) from RDB$DATABASE"},
  };
  // toStdString() gives UTF-8, so accented text such as Dôces is compared byte by byte with the
  // literal, and the mixed comparison of std::string and char pointer looks at contents, not
  // addresses. EXPECT_EQ lets the loop go on after a mismatch, so one run reports each statement
  // that changed, with its label.
  for (const auto& c : lCases) EXPECT_EQ(c.Got.toStdString(), c.Expected) << c.Builder;
}

}  // namespace
