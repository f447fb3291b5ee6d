object Form1: TForm1
  Caption = #70#111#114#109
  Font.Style = [fsBold]
  Color = $00FF00
end
