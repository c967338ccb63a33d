unit MainForm;

{$IFDEF FPC}
  {$MODE Delphi}
{$ENDIF}
{$H+}

(*
  Main window of the label printer.

  Historique : écrit pour la coopérative de Noël-sur-Mer, puis repris pour
  la filiale polonaise (Żyrardów). Les libellés restent en français.
*)

interface

uses
  Windows, Messages, SysUtils, Classes, Graphics, Controls, Forms, Dialogs,
  StdCtrls, ExtCtrls, Printers;

type
  TLabelKind = (lkAddress, lkPrice, lkShelf);

  TMainForm = class(TForm)
    PreviewBox: TPaintBox;
    KindGroup: TRadioGroup;
    CopiesEdit: TEdit;
    PrintButton: TButton;
    procedure FormCreate(Sender: TObject);
    procedure PrintButtonClick(Sender: TObject);
    procedure PreviewBoxPaint(Sender: TObject);
  private
    { Private declarations }
    FKind: TLabelKind;
    FCopies: Integer;
    procedure DrawLabel(ACanvas: TCanvas; const R: TRect);
  public
    { Public declarations }
  end;

var
  MainForm: TMainForm;

implementation

{$R *.DFM}

const
  Captions: array[TLabelKind] of string = ('Adresse', 'Prix', 'Étagère');
  { Millimetres of a label; the printer driver rounds
    to whole dots, so these are the sizes after rounding. }
  LabelWidth = 89;
  LabelHeight = 36;

procedure TMainForm.FormCreate(Sender: TObject);
begin
  FKind := lkAddress;
  FCopies := 1;
  Caption := 'Étiquettes “Noël” – ' + Captions[FKind];
{$IFDEF DEBUG}
  Caption := Caption + ' [debug]';
{$ENDIF}
end;

procedure TMainForm.DrawLabel(ACanvas: TCanvas; const R: TRect);
var
  Text: string;
  TextRect: TRect;
begin
  ACanvas.Brush.Color := clWhite;
  ACanvas.FillRect(R);
  ACanvas.Pen.Color := clBlack;
  ACanvas.Rectangle(R.Left, R.Top, R.Right, R.Bottom);
  case FKind of
    lkAddress: Text := 'Coopérative de Noël, 12 rue des Forges';
    lkPrice:   Text := Format('%.2f €', [12.5]);
    lkShelf:   Text := 'Rayon Żółw / A-3';
  else
    Text := '?';
  end;
  TextRect := R;
  InflateRect(TextRect, -4, -4);
  DrawText(ACanvas.Handle, PChar(Text), Length(Text), TextRect,
    DT_CENTER or DT_VCENTER or DT_SINGLELINE);
end;

procedure TMainForm.PreviewBoxPaint(Sender: TObject);
begin
  DrawLabel(PreviewBox.Canvas, PreviewBox.ClientRect);
end;

procedure TMainForm.PrintButtonClick(Sender: TObject);
var
  I: Integer;
  R: TRect;
  DotsX, DotsY: Integer;
begin
  FKind := TLabelKind(KindGroup.ItemIndex);
  FCopies := StrToIntDef(CopiesEdit.Text, 1);
  if (FCopies < 1) or (FCopies > 500) then
  begin
    MessageDlg('Nombre d''exemplaires invalide (1 à 500).', mtError, [mbOK], 0);
    Exit;
  end;
  { Dots per millimetre: the device reports dots per inch. }
  DotsX := GetDeviceCaps(Printer.Handle, LOGPIXELSX) * 10 div 254;
  DotsY := GetDeviceCaps(Printer.Handle, LOGPIXELSY) * 10 div 254;
  R := Rect(0, 0, LabelWidth * DotsX, LabelHeight * DotsY);
  Printer.BeginDoc;
  try
    for I := 1 to FCopies do
    begin
      if I > 1 then
        Printer.NewPage;
      DrawLabel(Printer.Canvas, R);
    end;
  finally
    Printer.EndDoc;
  end;
  (* The spooler owns the job now; a failure shows in its own window,
     not here. *)
end;

initialization
  {$IFOPT D+} OutputDebugString('MainForm loaded'); {$ENDIF}

finalization

end.
