program Entities;
{ Text that the page must show as written, though it reads as HTML
  character references when "&" and "<" ">" are not fully escaped. }
const
  Copyright = '&copy 2024 &amp; later';
  Notes = '&notes';
  Escaped = '&lt; &gt; &#65; &#x42;';
begin
  Fits := Width<Dot;
  Before := Pos<dot;
  After := Pos>rarr;
end.
