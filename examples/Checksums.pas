unit Checksums;

{$IFDEF FPC}{$MODE OBJFPC}{$ENDIF}
{$R-}{$Q-}  // the arithmetic below wraps on purpose

interface

function Crc32(const Buffer; Size: Cardinal; Seed: Cardinal = 0): Cardinal;
function Adler32(const S: AnsiString): Cardinal;
function SwapBytes(Value: Cardinal): Cardinal;

implementation

var
  CrcTable: array[Byte] of Cardinal;

procedure BuildCrcTable;
var
  N, K: Integer;
  C: Cardinal;
begin
  for N := 0 to 255 do
  begin
    C := N;
    for K := 0 to 7 do
      if C and 1 <> 0 then
        C := $EDB88320 xor (C shr 1)
      else
        C := C shr 1;
    CrcTable[N] := C;
  end;
end;

function Crc32(const Buffer; Size: Cardinal; Seed: Cardinal): Cardinal;
var
  P: PByte;
  I: Cardinal;
begin
  Result := not Seed;
  P := @Buffer;
  for I := 1 to Size do
  begin
    Result := CrcTable[(Result xor P^) and $FF] xor (Result shr 8);
    Inc(P);
  end;
  Result := not Result;
end;

{$IFDEF CPUX86}
// Checksums travel big-endian in the file header.
function SwapBytes(Value: Cardinal): Cardinal; assembler;
asm
  BSWAP EAX   { EAX holds Value and the result }
end;
{$ELSE}
function SwapBytes(Value: Cardinal): Cardinal;
begin
  Result := (Value shr 24) or ((Value shr 8) and $FF00) or
            ((Value shl 8) and $FF0000) or (Value shl 24);
end;
{$ENDIF}

function Adler32(const S: AnsiString): Cardinal;
const
  ModAdler = 65521;
var
  A, B: Cardinal;
  I: Integer;
begin
  A := 1;
  B := 0;
  for I := 1 to Length(S) do
  begin
    A := (A + Ord(S[I])) mod ModAdler;
    B := (B + A) mod ModAdler;
  end;
  Result := (B shl 16) or A;
end;

initialization
  BuildCrcTable;
end.
