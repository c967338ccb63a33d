{ SPDX-License-Identifier: GPL-3.0-or-later }
{ Free Pascal's own scanner (fcl-passrc's PScanner) as an oracle: reads the
  names of Pascal files from standard input, one a line, and writes for each
  "F name", then one line per token: "T kind row column text" for comments,
  directives, strings, numbers and reserved words (kind C, D, S, N, K; the
  text's line breaks and backslashes escaped as \n and \\), "O row" for
  the first other token of a row, and "E row message" when the scanner stops at an error.
  Include files are read as empty; inactive {$IFDEF} code gives no tokens. }
program token_dump;

{$mode objfpc}{$H+}

uses
  SysUtils, Classes, PScanner;

type
  TResolver = class(TBaseFileResolver)
    function FindSourceFile(const AName: string): TLineReader; override;
    function FindIncludeFile(const AName: string): TLineReader; override;
    function FindIncludeFileName(const AName: string): string; override;
    function FindResourceFileName(const AName: string): string; override;
  end;

function TResolver.FindSourceFile(const AName: string): TLineReader;
begin
  Result := TFileLineReader.Create(AName);
end;

function TResolver.FindIncludeFile(const AName: string): TLineReader;
begin
  Result := TStringStreamLineReader.Create(AName, '');
end;

function TResolver.FindIncludeFileName(const AName: string): string;
begin
  Result := AName;
end;

function TResolver.FindResourceFileName(const AName: string): string;
begin
  Result := AName;
end;

function Escaped(const S: string): string;
begin
  Result := StringReplace(S, '\', '\\', [rfReplaceAll]);
  Result := StringReplace(Result, #13, '', [rfReplaceAll]);
  Result := StringReplace(Result, #10, '\n', [rfReplaceAll]);
end;

procedure Dump(const FileName: string; Resolver: TResolver);
var
  Scanner: TPascalScanner;
  Token: TToken;
  Kind: Char;
  LastRow: Integer;
begin
  LastRow := 0;
  WriteLn('F ', FileName);
  Scanner := TPascalScanner.Create(Resolver);
  try
    try
      Scanner.SkipComments := False;
      Scanner.SkipWhiteSpace := True;
      Scanner.AddDefine('FPC');
      Scanner.AddDefine('UNIX');
      Scanner.AddDefine('LINUX');
      Scanner.AddDefine('CPUX86_64');
      Scanner.AddDefine('CPU64');
      Scanner.OpenFile(FileName);
      repeat
        Token := Scanner.FetchToken;
        case Token of
          tkComment:
            if Copy(Scanner.CurTokenString, 1, 1) = '$' then Kind := 'D' else Kind := 'C';
          tkString, tkChar: Kind := 'S';
          tkNumber: Kind := 'N';
          tkabsolute..tkxor: Kind := 'K';
        else
          Kind := 'O';
        end;
        if Token = tkEOF then
          Break
        else if Kind = 'O' then
        begin
          if Scanner.CurTokenPos.Row <> LastRow then
            WriteLn('O ', Scanner.CurTokenPos.Row);
        end
        else
          WriteLn('T ', Kind, ' ', Scanner.CurTokenPos.Row, ' ', Scanner.CurTokenPos.Column, ' ',
            Escaped(Scanner.CurTokenString));
        LastRow := Scanner.CurTokenPos.Row;
      until False;
    except
      on E: Exception do
        WriteLn('E ', Scanner.CurRow, ' ', Escaped(E.Message));
    end;
  finally
    Scanner.Free;
  end;
end;

var
  Resolver: TResolver;
  FileName: string;
begin
  Resolver := TResolver.Create;
  while not EOF(Input) do
  begin
    ReadLn(FileName);
    if FileName <> '' then
      Dump(FileName, Resolver);
  end;
  Resolver.Free;
end.
