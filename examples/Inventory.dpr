program Inventory;

{$APPTYPE CONSOLE}

{ Keeps the stock list of a small shop: reads "stock.csv", applies the day's
  sales from "sales.txt" and prints what must be reordered. }

uses
  SysUtils,
  Classes;

type
  TArticle = record
    Code: string[12];
    Title: string;
    Price: Currency;
    OnHand: Integer;
    Minimum: Integer;
  end;

  TArticleList = array of TArticle;

var
  Articles: TArticleList;
  Sold, Reordered: Integer;

procedure LoadStock(const FileName: string; var List: TArticleList);
var
  Lines, Fields: TStringList;
  I: Integer;
begin
  Lines := TStringList.Create;
  Fields := TStringList.Create;
  try
    Lines.LoadFromFile(FileName);
    SetLength(List, Lines.Count);
    for I := 0 to Lines.Count - 1 do
    begin
      Fields.CommaText := Lines[I];
      with List[I] do
      begin
        Code := Fields[0];
        Title := Fields[1];
        Price := StrToCurr(Fields[2]);
        OnHand := StrToIntDef(Fields[3], 0);
        Minimum := StrToIntDef(Fields[4], 5);
      end;
    end;
  finally
    Fields.Free;
    Lines.Free;
  end;
end;

function FindArticle(const List: TArticleList; const Code: string): Integer;
begin
  for Result := 0 to High(List) do
    if SameText(List[Result].Code, Code) then
      Exit;
  Result := -1;
end;

procedure ApplySales(const FileName: string; var List: TArticleList);
var
  F: TextFile;
  Line: string;
  Index, Amount, Space: Integer;
begin
  AssignFile(F, FileName);
  Reset(F);
  try
    while not Eof(F) do
    begin
      ReadLn(F, Line);
      Space := Pos(' ', Line);
      if Space = 0 then
        Continue;
      Index := FindArticle(List, Copy(Line, 1, Space - 1));
      Amount := StrToIntDef(Trim(Copy(Line, Space + 1, MaxInt)), 0);
      if (Index >= 0) and (Amount > 0) then
      begin
        Dec(List[Index].OnHand, Amount);
        Inc(Sold, Amount);
      end
      else
        WriteLn('Unknown sale: ', Line);
    end;
  finally
    CloseFile(F);
  end;
end;

procedure PrintReorders(const List: TArticleList);
var
  I: Integer;
begin
  WriteLn('Code':12, ' ', 'Article':30, ' ', 'On hand':8);
  for I := Low(List) to High(List) do
    if List[I].OnHand < List[I].Minimum then
    begin
      WriteLn(List[I].Code:12, ' ', List[I].Title:30, ' ', List[I].OnHand:8);
      Inc(Reordered);
    end;
end;

begin
  Sold := 0;
  Reordered := 0;
  try
    LoadStock('stock.csv', Articles);
    ApplySales('sales.txt', Articles);
    PrintReorders(Articles);
    WriteLn(Format('%d items sold, %d articles to reorder.', [Sold, Reordered]));
  except
    on E: EInOutError do
      WriteLn('File error: ', E.Message);
    on E: Exception do
      WriteLn(E.ClassName, ': ', E.Message);
  end;
end.
