unit Geometry;

{ Plane geometry for the drawing editor: points, rectangles and polygons.
  Coordinates are in millimetres; every routine here is free of side effects. }

interface

uses
  SysUtils, Math, Classes;

const
  Epsilon = 1.0E-9;
  DefaultName = 'Unbenannt';   // German default, as the first customers wanted

type
  TPointF = record
    X, Y: Double;
  end;

  TRectF = record
    Left, Top, Right, Bottom: Double;
  end;

  TPointArray = array of TPointF;

  EGeometryError = class(Exception);

  TShape = class(TObject)
  private
    FName: string;
    FClosed: Boolean;
  protected
    function GetArea: Double; virtual; abstract;
  public
    constructor Create(const AName: string); virtual;
    function Bounds: TRectF; virtual; abstract;
    property Name: string read FName write FName;
    property Area: Double read GetArea;
    property Closed: Boolean read FClosed;
  end;

  TPolygon = class(TShape)
  private
    FPoints: TPointArray;
    function GetCount: Integer;
    function GetPoint(Index: Integer): TPointF;
  protected
    function GetArea: Double; override;
  public
    constructor Create(const AName: string); override;
    procedure Add(const P: TPointF);
    function Bounds: TRectF; override;
    function Contains(const P: TPointF): Boolean;
    property Count: Integer read GetCount;
    property Points[Index: Integer]: TPointF read GetPoint; default;
  end;

function PointF(AX, AY: Double): TPointF; inline;
function Distance(const A, B: TPointF): Double;
function SameValueF(A, B: Double): Boolean;

implementation

function PointF(AX, AY: Double): TPointF;
begin
  Result.X := AX;
  Result.Y := AY;
end;

function Distance(const A, B: TPointF): Double;
begin
  Result := Sqrt(Sqr(A.X - B.X) + Sqr(A.Y - B.Y));
end;

function SameValueF(A, B: Double): Boolean;
begin
  Result := Abs(A - B) < Epsilon;
end;

{ TShape }

constructor TShape.Create(const AName: string);
begin
  inherited Create;
  if AName = '' then
    FName := DefaultName
  else
    FName := AName;
end;

{ TPolygon }

constructor TPolygon.Create(const AName: string);
begin
  inherited Create(AName);
  FClosed := True;
  SetLength(FPoints, 0);
end;

procedure TPolygon.Add(const P: TPointF);
var
  N: Integer;
begin
  N := Length(FPoints);
  SetLength(FPoints, N + 1);
  FPoints[N] := P;
end;

function TPolygon.GetCount: Integer;
begin
  Result := Length(FPoints);
end;

function TPolygon.GetPoint(Index: Integer): TPointF;
begin
  if (Index < 0) or (Index >= Length(FPoints)) then
    raise EGeometryError.CreateFmt('Punkt %d außerhalb des Bereichs', [Index]);
  Result := FPoints[Index];
end;

// Shoelace formula; the sign tells the orientation, the size the area.
function TPolygon.GetArea: Double;
var
  I, J: Integer;
begin
  Result := 0;
  J := High(FPoints);
  for I := 0 to High(FPoints) do
  begin
    Result := Result + (FPoints[J].X + FPoints[I].X) * (FPoints[J].Y - FPoints[I].Y);
    J := I;
  end;
  Result := Abs(Result) / 2;
end;

function TPolygon.Bounds: TRectF;
var
  I: Integer;
begin
  if Length(FPoints) = 0 then
  begin
    FillChar(Result, SizeOf(Result), 0);
    Exit;
  end;
  Result.Left := FPoints[0].X;
  Result.Right := FPoints[0].X;
  Result.Top := FPoints[0].Y;
  Result.Bottom := FPoints[0].Y;
  for I := 1 to High(FPoints) do
    with FPoints[I] do
    begin
      Result.Left := Min(Result.Left, X);
      Result.Right := Max(Result.Right, X);
      Result.Top := Min(Result.Top, Y);
      Result.Bottom := Max(Result.Bottom, Y);
    end;
end;

(* Ray casting: count how often a ray to the right crosses an edge.
   Points on an edge count as inside, which is what the hit test wants. *)
function TPolygon.Contains(const P: TPointF): Boolean;
var
  I, J: Integer;
begin
  Result := False;
  J := High(FPoints);
  for I := 0 to High(FPoints) do
  begin
    if ((FPoints[I].Y > P.Y) <> (FPoints[J].Y > P.Y)) and
       (P.X < (FPoints[J].X - FPoints[I].X) * (P.Y - FPoints[I].Y) /
              (FPoints[J].Y - FPoints[I].Y) + FPoints[I].X) then
      Result := not Result;
    J := I;
  end;
end;

end.
